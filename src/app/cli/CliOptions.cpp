#include "app/cli/CliOptions.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <new>

#include "analysis/AnalysisTexts.h"
#include "analysis/LoopCheck.h"
#include "analysis/LoopSuggest.h"
#include "analysis/ObwodyU.h"
#include "app/cli/CliTexts.h"
#include "model/CircuitFile.h"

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

Extended ParseOmega(const std::string& typed) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t first = 0, last = typed.size();
    while (first < last && blank(typed[first])) ++first;
    while (last > first && blank(typed[last - 1])) --last;
    const std::string text = typed.substr(first, last - first);
    // std::from_chars reads the C form regardless of the locale, so a Qt start-up that sets the
    // user's locale cannot turn "314.5" into an error; it reads no "0x" prefix and no "+".
    Extended w = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, w, std::chars_format::general);
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(w))
        throw CliError(Text(TCliText::BadOmega, {typed}));
    if (w == 0) throw CliError(std::string(Text(TCliText::OmegaZeroIsDc)));
    if (w < 0)
        throw CliError(
            Text(TCliText::OmegaNotPositive, {Text(TAnalysisText::PulsacjaNotPositive), typed}));
    return w;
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
        int32_t v = 0;
        const char* const end = item.data() + item.size();
        const auto [ptr, ec] = std::from_chars(item.data(), end, v);
        if (item.empty() || ec != std::errc{} || ptr != end || v < 1 || v > count)
            throw CliError(Text(TCliText::NoSuchBranch, {item, std::to_string(count)}));
        rows.push_back(v - 1);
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
// its half-built data allocate too (nlohmann's do), and a bad_alloc there would end the program.
// Threads of a command (the sweep's) may run out of memory at once: one of them frees it.
std::atomic<char*> gReserve{nullptr};
void ReleaseReserveAndFail() {
    delete[] gReserve.exchange(nullptr);
    throw std::bad_alloc();
}
}  // namespace

int RunGuarded(const std::function<int()>& command) {
    try {
        if (!gReserve.load()) gReserve = new char[size_t{1} << 20];
        std::set_new_handler(&ReleaseReserveAndFail);
        return command();
    } catch (const std::bad_alloc&) {
        std::cerr << Text(TCliText::OutOfMemory) << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
    } catch (...) {
        std::cerr << Text(TCliText::UnknownError) << "\n";
    }
    return 1;
}
