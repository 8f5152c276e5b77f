// ampernik-cli loops FILE.uel [--suggest [--write OUT.uel]]: the loop assistant without the
// window. Without --suggest it checks the file's own loops (within the analyses' limits, too);
// with it, it prints the complete set the program proposes and can save the circuit with that
// set in place of its own. Branch and
// loop numbers count from 1, as the program's lists show them.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analysis/LoopCheck.h"
#include "analysis/LoopEquations.h"
#include "analysis/LoopSuggest.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliOptions.h"
#include "model/CircuitFile.h"

namespace {

using json = nlohmann::ordered_json;

struct LoopsOptions {
    std::string file;
    bool suggest = false;
    std::optional<std::string> write;  // given but empty is refused
};

json Numbers(const std::vector<int32_t>& indices) {
    json a = json::array();
    for (int32_t i : indices) a.push_back(static_cast<int64_t>(i) + 1);
    return a;
}

// What the analyses would take of this set against what they accept at most (the same bounds
// as solve, sweep and report refuse beyond).
json LimitsJson(int64_t unknowns, int64_t entries) {
    return {{"unknowns", unknowns},
            {"max_unknowns", kMaxUnknowns},
            {"loop_entries", entries},
            {"max_loop_entries", kMaxLoopEntries}};
}

json CheckJson(const TUklad& u) {
    const TLoopCheck c = CheckLoops(u);
    json loops = json::array();
    for (std::size_t l = 0; l < u.Oczka.size(); ++l) {
        const std::string& problem = c.Loops[l].Problem;
        loops.push_back({{"number", l + 1},
                         {"branches", Numbers(u.Oczka[l])},
                         {"problem", problem.empty() ? json(nullptr) : json(problem)}});
    }
    return {{"ok", c.Ok},
            {"needed", c.Needed},
            {"loops", std::move(loops)},
            {"uncovered_branches", Numbers(c.UncoveredBranches)},
            {"dependent_loops", Numbers(c.DependentLoops)},
            {"limits", LimitsJson(c.Unknowns, c.LoopEntries)}};
}

int RunLoops(const LoopsOptions& o) {
    TUklad u = LoadCircuit(o.file);
    json out;
    if (!o.suggest) {
        out = CheckJson(u);
    } else {
        TLoopSuggestion s = SuggestLoops(u);
        json loops = json::array();
        int64_t entries = 0;
        for (const TWsk& loop : s.Loops) {
            loops.push_back(Numbers(loop));
            entries += static_cast<int64_t>(loop.size());
        }
        const int64_t unknowns = static_cast<int64_t>(s.Loops.size()) + CurrentSourceCount(u);
        out = {{"loops", std::move(loops)},
               {"method", LoopMethodName(s.Method)},
               {"limits", LimitsJson(unknowns, entries)}};
        if (o.write) {
            u.Oczka = std::move(s.Loops);
            SaveCircuit(u, *o.write);  // atomic: a failed save leaves OUT as it was
        }
    }
    std::cout << out.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
}

void SetupLoops(CLI::App& app, int& exitCode) {
    auto opts = std::make_shared<LoopsOptions>();
    CLI::App* cmd = app.add_subcommand(
        "loops",
        "Check the loops of a circuit file, or (--suggest) print a complete set of loops and "
        "(--write) save the circuit with it");
    cmd->add_option("file", opts->file, "circuit file (.uel)")->required();
    CLI::Option* suggest =
        cmd->add_flag("--suggest", opts->suggest, "the loops the program proposes instead");
    cmd->add_option("--write", opts->write,
                    "save the circuit with the proposed loops in place of its own")
        ->needs(suggest);
    cmd->callback([opts, &exitCode] { exitCode = RunGuarded([&] { return RunLoops(*opts); }); });
}

const CliRegistrar registrar(SetupLoops);

}  // namespace
