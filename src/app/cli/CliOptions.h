#pragma once
// What every ampernik-cli subcommand shares: the options that pick DC or AC, number lists as
// the program's lists show them (from 1), loading the circuit file and turning any failure into
// a message on stderr with exit status 1.
#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Uklad.h"

// A refusal of the command line or of the circuit, with its Polish message.
class CliError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --dc / --omega W as typed; `omega` is parsed once the command line is complete (given but
// empty is a refusal, not "no --omega").
struct AnalysisOptions {
    bool dc = false;
    std::optional<std::string> omega;
};

void AddAnalysisOptions(CLI::App* cmd, AnalysisOptions& o);

// The one rule for a number on the command line, whatever the option: a decimal number in the
// C form (a point as the decimal separator whatever the locale says, an exponent allowed;
// no hexadecimal, no "+", no "inf" or "nan"), blanks around it ignored. Empty when the text is
// no such number.
std::optional<Extended> ReadNumber(const std::string& typed);
// A count by the same rule: decimal digits only, blanks around them ignored; a count beyond
// int32_t reads as its largest value, which every bound refuses.
std::optional<int32_t> ReadCount(const std::string& typed);

// The angular frequency as typed (ReadNumber), greater than 0 (0 is DC, which has its own
// option) and within the range of the numbers the outputs hold (doubles: JSON, netlists).
Extended ParseOmega(const std::string& text);

// An end of a sweep's range (--from, --to, either side of --sweep W1:W2) by ReadNumber's rule,
// refused naming `option`; the range itself is the sweep's to judge (SweepOmegas).
Extended ParseRangeEnd(const std::string& text, const std::string& option);
// --points K by ReadCount's rule; its bounds are the sweep's.
int32_t ParsePointCount(const std::string& text);

// A refusal of the command line by CLI11 (a missing argument, one not expected, options that
// exclude or need each other, a value missing or not convertible) in the chosen language.
std::string CommandLineMessage(const CLI::ParseError& e);

// `v` as a JSON number; a value beyond the double range (JSON would show it as null) is
// refused with a message naming `what`.
double JsonNumber(Extended v, const std::string& what);

// The analysis a command runs: AC at `omega`, or DC (then `omega` is 0).
struct Analysis {
    bool ac = false;
    Extended omega = 0;
};

// --dc wins, then --omega, then the file's stored angular frequency (0 means DC).
Analysis ChooseAnalysis(const AnalysisOptions& o, Extended stored);

// "1,3": branch numbers from 1 up to `count`, as the branch list shows them, each by
// ReadCount's rule; returned as indices from 0, in the order given.
std::vector<int32_t> ParseNumberList(const std::string& text, int32_t count);

// --lang pl|en (the language itself is chosen from argv before parsing: ChooseCliLanguage).
void AddLanguageOption(CLI::App& app);

// The circuit file, with its own loops or (autoLoops) the suggested ones in their place;
// refused with the loop checker's message unless the loops are a complete independent set,
// and without loops (nothing to solve) when none are needed either.
TUklad LoadCircuitWithLoops(const std::string& path, bool autoLoops = false);

// Runs one command: any std::exception (out of memory included) or other throw becomes a
// message on stderr and exit status 1, so that a failing command never terminates the process.
// Out of memory where nothing can unwind (a destructor, a noexcept function, another thread,
// nothing left in reserve) ends the process at once by ExitOutOfMemory.
int RunGuarded(const std::function<int()>& command);

// Ends the process at once with the out-of-memory message and exit status 1: output not yet
// flushed is dropped (a command that fails prints nothing on stdout), and the temporaries of
// the files being written go, as unwinding would have removed them.
[[noreturn]] void ExitOutOfMemory() noexcept;
