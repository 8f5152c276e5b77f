// ampernik-cli solve FILE.uel [--dc | --omega W] [--auto-loops]: solves a circuit file with its
// stored loops (or the suggested ones) and prints the results as JSON. Elements are named by their
// number in the element list (from 1), as the program shows them.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "analysis/ObwodyU.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliOptions.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"

namespace {

using json = nlohmann::ordered_json;

struct SolveOptions {
    std::string file;
    AnalysisOptions analysis;
    bool autoLoops = false;
};

// nlohmann prints a double as the shortest text that reads back as the same double (at most 17
// significant digits). An Extended beyond the double range would print as null: refused.
json Pair(const TComplex& z, const std::string& what) {
    return {JsonNumber(z.re, what), JsonNumber(z.im, what)};
}

json ResultsJson(const TUklad& u, const Analysis& a) {
    const TComplex none{0, 0};
    json branches = json::array();
    for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
        const std::string n = std::to_string(b + 1);
        json br = {{"current", Pair(b < u.Prady.size() ? u.Prady[b] : none, "prądu gałęzi " + n)},
                   {"voltage",
                    Pair(b < u.Napiecia.size() ? u.Napiecia[b] : none, "napięcia gałęzi " + n)}};
        if (a.ac)
            br["impedance"] =
                Pair(b < u.Impedancje.size() ? u.Impedancje[b] : none, "impedancji gałęzi " + n);
        branches.push_back(std::move(br));
    }
    json sources = json::array();
    for (std::size_t e = 0; e < u.Elementy.size(); ++e) {
        const TZrodloPr* j = ElementAs<TZrodloPr>(u.Elementy[e].get());
        if (!j) continue;
        sources.push_back(
            {{"element", e + 1},
             {"nazwa", Cp1250ToUtf8(j->Nazwa)},
             {"voltage", Pair(j->Napiecie, "napięcia źródła prądowego " + std::to_string(e + 1))}});
    }
    return {{"mode", a.ac ? "ac" : "dc"},
            {"omega", JsonNumber(a.omega, "pulsacji")},
            {"branches", std::move(branches)},
            {"current_sources", std::move(sources)}};
}

int RunSolve(const SolveOptions& o) {
    // The options first: a bad --omega is refused before the file is read.
    (void)ChooseAnalysis(o.analysis, 0);
    TUklad u = LoadCircuitWithLoops(o.file, o.autoLoops);
    const Analysis a = ChooseAnalysis(o.analysis, u.Pulsacja);
    ClearFpuErrors();
    if (a.ac) {
        u.Pulsacja = a.omega;
        SolveAC(u);
    } else {
        SolveDC(u);
    }
    std::cout << ResultsJson(u, a).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
}

void SetupSolve(CLI::App& app, int& exitCode) {
    auto opts = std::make_shared<SolveOptions>();
    CLI::App* cmd = app.add_subcommand(
        "solve",
        "Solve a circuit file with its loops (AC at the stored angular frequency, or DC "
        "when it is 0) and print the results as JSON");
    cmd->add_option("file", opts->file, "circuit file (.uel)")->required();
    AddAnalysisOptions(cmd, opts->analysis);
    cmd->add_flag("--auto-loops", opts->autoLoops,
                  "solve with the loops the program proposes instead of the file's own");
    cmd->callback([opts, &exitCode] { exitCode = RunGuarded([&] { return RunSolve(*opts); }); });
}

const CliRegistrar registrar(SetupSolve);

}  // namespace
