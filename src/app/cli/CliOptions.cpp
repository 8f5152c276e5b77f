#include "app/cli/CliOptions.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <limits>
#include <new>
#include <string_view>
#include <system_error>

#include "analysis/AnalysisTexts.h"
#include "analysis/LoopCheck.h"
#include "analysis/LoopEquations.h"
#include "analysis/LoopSuggest.h"
#include "app/cli/CliTexts.h"
#include "model/CircuitFile.h"
#include "platform/SafeFile.h"

void AddLanguageOption(CLI::App& app) {
    // Only checked here: ChooseCliLanguage has already acted on it before the texts were made.
    const auto add = [](CLI::App* to) {
        to->add_option("--lang",
                       "language of the messages and the report: pl or en (default: "
                       "the locale's when it is English, else pl)")
            ->check([](const std::string& v) {
                return ParseLanguage(v) ? std::string() : Text(TCliText::BadLanguage, {v});
            });
    };
    add(&app);
    // Before or after the subcommand: `ampernik-cli solve x.uel --lang en`. A subcommand that
    // hands its arguments on unchanged (report) leaves it to the program it starts.
    for (CLI::App* sub : app.get_subcommands({}))
        if (!sub->get_prefix_command()) add(sub);
}

void AddAnalysisOptions(CLI::App* cmd, AnalysisOptions& o) {
    CLI::Option* dc = cmd->add_flag("--dc", o.dc, "DC analysis, whatever the file stores");
    CLI::Option* om =
        cmd->add_option("--omega", o.omega, "AC analysis at this angular frequency (rad/s)");
    dc->excludes(om);
    om->excludes(dc);
}

namespace {
std::string_view Trimmed(const std::string& typed) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t first = 0, last = typed.size();
    while (first < last && blank(typed[first])) ++first;
    while (last > first && blank(typed[last - 1])) --last;
    return std::string_view(typed).substr(first, last - first);
}
}  // namespace

std::optional<Extended> ReadNumber(const std::string& typed) {
    const std::string_view text = Trimmed(typed);
    // std::from_chars reads the C form regardless of the locale, so a Qt start-up that sets the
    // user's locale cannot turn "314.5" into an error; it reads no "0x" prefix and no "+".
    Extended v = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int32_t> ReadCount(const std::string& typed) {
    const std::string_view text = Trimmed(typed);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int32_t v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<int32_t>::max();
    return v;
}

Extended ParseOmega(const std::string& typed) {
    const std::optional<Extended> w = ReadNumber(typed);
    if (!w) throw CliError(Text(TCliText::BadOmega, {typed}));
    if (*w == 0) throw CliError(std::string(Text(TCliText::OmegaZeroIsDc)));
    if (*w < 0)
        throw CliError(
            Text(TCliText::OmegaNotPositive, {Text(TAnalysisText::PulsacjaNotPositive), typed}));
    if (*w < DBL_MIN || *w > DBL_MAX) throw CliError(Text(TCliText::OmegaBeyondRange, {typed}));
    return *w;
}

Extended ParseRangeEnd(const std::string& text, const std::string& option) {
    const std::optional<Extended> w = ReadNumber(text);
    if (!w) throw CliError(Text(TCliText::BadRangeEnd, {option, text}));
    return *w;
}

int32_t ParsePointCount(const std::string& text) {
    const std::optional<int32_t> k = ReadCount(text);
    if (!k) throw CliError(Text(TCliText::BadPointCount, {text}));
    return *k;
}

namespace {
bool StartsWith(const std::string& s, std::string_view head) {
    return s.compare(0, head.size(), head) == 0;
}
bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::string CommandLineMessage(const CLI::ParseError& e) {
    // CLI11 says it in English only: its texts are taken apart here (CLI/Error.hpp makes them)
    // and said again in the program's language; a text of another form is quoted as it is.
    const std::string what = e.what();
    using T = TCliText;
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        if (StartsWith(what, "A subcommand")) return std::string(Text(T::NeedSubcommand));
        if (EndsWith(what, " is required"))
            return Text(T::MissingArgument, {what.substr(0, what.size() - 12)});
    } else if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        const size_t colon = what.find(": ");
        if (colon != std::string::npos)
            return Text(T::UnexpectedArguments, {what.substr(colon + 2)});
    } else if (dynamic_cast<const CLI::ExcludesError*>(&e)) {
        const size_t at = what.find(" excludes ");
        if (at != std::string::npos)
            return Text(T::OptionsExclude, {what.substr(0, at), what.substr(at + 10)});
    } else if (dynamic_cast<const CLI::RequiresError*>(&e)) {
        const size_t at = what.find(" requires ");
        if (at != std::string::npos)
            return Text(T::OptionNeeds, {what.substr(0, at), what.substr(at + 10)});
    } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // "NAME: 1 required TEXT missing", "Expected exactly 1 arguments to NAME, got 0", ...
        const size_t to = what.find(" arguments to ");
        if (StartsWith(what, "Expected") && to != std::string::npos) {
            const size_t name = to + 14;
            return Text(T::OptionValues, {what.substr(name, what.find(',', name) - name)});
        }
        const size_t colon = what.find(':');
        if (colon != std::string::npos) return Text(T::OptionValues, {what.substr(0, colon)});
    } else if (dynamic_cast<const CLI::ConversionError*>(&e)) {
        const size_t eq = what.find(" = ");
        if (StartsWith(what, "Could not convert: ") && eq != std::string::npos)
            return Text(T::BadOptionValue, {what.substr(19, eq - 19), what.substr(eq + 3)});
    } else if (dynamic_cast<const CLI::ValidationError*>(&e)) {
        // "NAME: MESSAGE", where the message is one of the program's own checks.
        const size_t colon = what.find(": ");
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    return Text(T::BadCommandLine, {what});
}

Analysis ChooseAnalysis(const AnalysisOptions& o, Extended stored) {
    if (o.dc) return {};
    const Extended w = o.omega ? ParseOmega(*o.omega) : stored;
    if (w == 0) return {};
    return {true, w};
}

double JsonNumber(Extended v, const std::string& what) {
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6Lg", v);
        throw CliError(Text(TCliText::BeyondJson, {what, text}));
    }
    return d;
}

std::vector<int32_t> ParseNumberList(const std::string& text, int32_t count) {
    std::vector<int32_t> rows;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const std::optional<int32_t> v = ReadCount(item);
        if (!v || *v < 1 || *v > count)
            throw CliError(Text(TCliText::NoSuchBranch, {item, std::to_string(count)}));
        rows.push_back(*v - 1);
        at = comma + 1;
    }
    return rows;
}

TUklad LoadCircuitWithLoops(const std::string& path, bool autoLoops) {
    TUklad u = LoadCircuit(path);
    if (autoLoops) u.Oczka = SuggestLoops(u).Loops;
    const TLoopCheck check = CheckLoops(u);
    if (u.Oczka.empty() && check.Needed == 0) throw CliError(std::string(Text(TCliText::NoLoops)));
    // The loop method gives the circuit's currents only with a complete independent set.
    if (!check.Ok) throw CliError(LoopCheckMessage(check));
    return u;
}

namespace {
// Memory held back for the way out of a command that ran out of it: the destructors that unwind
// its half-built data allocate too (nlohmann's free a tree through a vector of its own).
// Atomic: the threads of a sweep can run out at once.
std::atomic<char*> gReserve{nullptr};
// The message, made before it is needed: printing it must not allocate.
std::string* gOutOfMemoryText = nullptr;
std::atomic<bool> gOutOfMemoryTold{false};
std::atomic<bool> gOutOfMemoryWritten{false};

// Says it once, whichever thread comes first; one that comes later waits (briefly) until it is
// said, so that a thread ending the process cannot cut the message off.
void TellOutOfMemory() noexcept {
    if (gOutOfMemoryTold.exchange(true)) {
        for (int i = 0; i < 1000 && !gOutOfMemoryWritten; ++i) ::usleep(1000);
        return;
    }
    if (gOutOfMemoryText) {
        const std::string& text = *gOutOfMemoryText;
        for (size_t done = 0; done < text.size();) {
            const ssize_t put = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
            if (put <= 0 && errno != EINTR) break;
            if (put > 0) done += static_cast<size_t>(put);
        }
    }
    gOutOfMemoryWritten = true;
}

bool IsOutOfMemory(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const std::system_error& s) {
        // A thread that cannot get its stack.
        return s.code() == std::errc::resource_unavailable_try_again ||
               s.code() == std::errc::not_enough_memory;
    } catch (...) {
    }
    return false;
}

void OnOutOfMemory() {
    char* const reserve = gReserve.exchange(nullptr);
    if (!reserve) ExitOutOfMemory();
    // The failing request is not retried: the command is given up, and its unwinding has the
    // reserve's room.
    delete[] reserve;
    throw std::bad_alloc();
}

std::terminate_handler gDefaultTerminate = nullptr;

void OnTerminate() {
    const std::exception_ptr e = std::current_exception();
    if (e && IsOutOfMemory(e)) ExitOutOfMemory();
    if (gDefaultTerminate) gDefaultTerminate();
    std::abort();
}
}  // namespace

void ExitOutOfMemory() noexcept {
    RemoveLiveTemporaries();
    TellOutOfMemory();
    std::_Exit(1);
}

int RunGuarded(const std::function<int()>& command) {
    try {
        if (!gOutOfMemoryText)
            gOutOfMemoryText = new std::string(std::string(Text(TCliText::OutOfMemory)) + "\n");
        if (!gReserve) gReserve = new char[size_t{1} << 20];
        std::set_new_handler(&OnOutOfMemory);
        if (std::get_terminate() != &OnTerminate)
            gDefaultTerminate = std::set_terminate(&OnTerminate);
        return command();
    } catch (const std::bad_alloc&) {
        TellOutOfMemory();
    } catch (const std::system_error& e) {
        if (IsOutOfMemory(std::current_exception()))
            TellOutOfMemory();
        else
            std::cerr << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
    } catch (...) {
        std::cerr << Text(TCliText::UnknownError) << "\n";
    }
    return 1;
}
