// ampernik-cli sweep FILE.uel --from W1 --to W2 [--points K] [--linear] [--branches 1,3] [--csv]:
// the circuit solved with its loops at K angular frequencies from W1 to W2, each point as
// `solve --omega` solves it, with the resonances found between the points; JSON, or CSV with one
// row per ω. Branches are numbered from 1, as the program's list shows them.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "analysis/Sweep.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliTexts.h"
#include "platform/Errors.h"

namespace {

using json = nlohmann::ordered_json;

struct SweepCliOptions {
    std::string file, from, to, branches;
    std::optional<std::string> points;  // as typed; kSweepDefaultPoints without it
    bool linear = false;
    bool csv = false;
};

// nlohmann writes a double as the shortest text that reads back as it; NaN (a refused point)
// as null.
json Pair(const TComplex& z) {
    return {static_cast<double>(z.re), static_cast<double>(z.im)};
}

const char* KindName(TResonanceKind k) {
    return k == TResonanceKind::Reactance ? "reactance" : "current_maximum";
}

json SweepJson(const TSweep& sw) {
    json omega = json::array();
    for (Extended w : sw.Omega) omega.push_back(static_cast<double>(w));
    json branches = json::array();
    for (const TSweepBranch& br : sw.Branches) {
        json i = json::array(), u = json::array(), z = json::array();
        for (std::size_t k = 0; k < sw.Omega.size(); ++k) {
            i.push_back(Pair(br.Current[k]));
            u.push_back(Pair(br.Voltage[k]));
            z.push_back(Pair(br.Impedance[k]));
        }
        branches.push_back({{"number", br.Branch + 1},
                            {"current", std::move(i)},
                            {"voltage", std::move(u)},
                            {"impedance", std::move(z)}});
    }
    json resonances = json::array();
    for (const TResonance& r : sw.Resonances)
        resonances.push_back({{"omega", static_cast<double>(r.Omega)},
                              {"frequency", static_cast<double>(r.Omega / (2 * kPi))},
                              {"branch", r.Branch + 1},
                              {"kind", KindName(r.Kind)}});
    json unsolved = json::array();
    for (std::size_t k = 0; k < sw.Omega.size(); ++k)
        if (!sw.Solved(k))
            unsolved.push_back(
                {{"omega", static_cast<double>(sw.Omega[k])}, {"message", sw.Failure[k]}});
    return {{"omega", std::move(omega)},
            {"branches", std::move(branches)},
            {"resonances", std::move(resonances)},
            {"unsolved", std::move(unsolved)}};
}

// 17 significant digits read back as the same double; a refused point leaves its cells empty.
std::string Cell(Extended v) {
    if (std::isnan(v)) return "";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(v));
    return text;
}

void WriteCsv(const TSweep& sw) {
    std::string line = "omega";
    for (const TSweepBranch& br : sw.Branches) {
        const std::string n = std::to_string(br.Branch + 1);
        for (const char* q : {"I", "U", "Z"})
            line += std::string(",") + q + n + "_re," + q + n + "_im";
    }
    std::cout << line << "\n";
    for (std::size_t k = 0; k < sw.Omega.size(); ++k) {
        line = Cell(sw.Omega[k]);
        for (const TSweepBranch& br : sw.Branches)
            for (const TComplex& z : {br.Current[k], br.Voltage[k], br.Impedance[k]})
                line += "," + Cell(z.re) + "," + Cell(z.im);
        std::cout << line << "\n";
    }
}

int RunSweepCommand(const SweepCliOptions& o) {
    TSweepOptions so;
    so.From = ParseRangeEnd(o.from, "--from");
    so.To = ParseRangeEnd(o.to, "--to");
    so.Points = o.points ? ParsePointCount(*o.points) : kSweepDefaultPoints;
    so.Linear = o.linear;
    (void)SweepOmegas(so);  // a bad range is refused before the file is read
    const TUklad u = LoadCircuitWithLoops(o.file);
    if (!o.branches.empty())
        so.Branches = ParseNumberList(o.branches, static_cast<int32_t>(u.Galezie.size()));
    const TSweep sw = RunSweep(u, so);
    if (o.csv)
        WriteCsv(sw);
    else
        std::cout << SweepJson(sw).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
}

void SetupSweep(CLI::App& app, int& exitCode) {
    auto opts = std::make_shared<SweepCliOptions>();
    CLI::App* cmd = app.add_subcommand(
        "sweep",
        "Solve a circuit file with its loops over a range of angular frequencies and print "
        "the branch currents, voltages, impedances and the resonances as JSON (or CSV)");
    cmd->add_option("file", opts->file, "circuit file (.uel)")->required();
    cmd->add_option("--from", opts->from, "first angular frequency (rad/s)")->required();
    cmd->add_option("--to", opts->to, "last angular frequency (rad/s)")->required();
    cmd->add_option("--points", opts->points, "number of points, both ends included (200)");
    cmd->add_flag("--linear", opts->linear, "evenly spaced ω instead of evenly spaced log ω");
    cmd->add_option("--branches", opts->branches, "branches to list, numbers from 1: 1,3 (all)");
    cmd->add_flag("--csv", opts->csv, "CSV, one row per ω, instead of JSON");
    cmd->callback(
        [opts, &exitCode] { exitCode = RunGuarded([&] { return RunSweepCommand(*opts); }); });
}

const CliRegistrar registrar(SetupSweep);

}  // namespace
