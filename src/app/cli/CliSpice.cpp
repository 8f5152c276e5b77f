// ampernik-cli spice FILE.uel [--dc | --omega W] [--out X.cir]: the circuit as a SPICE netlist
// for ngspice, on standard output or written to a file.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "analysis/SpiceExport.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliOptions.h"
#include "model/CircuitFile.h"

namespace {

struct SpiceCliOptions {
    std::string file;
    std::optional<std::string> out;  // given but empty is refused, not standard output
    AnalysisOptions analysis;
};

int RunSpice(const SpiceCliOptions& o) {
    (void)ChooseAnalysis(o.analysis, 0);
    const TUklad u = LoadCircuit(o.file);
    const Analysis a = ChooseAnalysis(o.analysis, u.Pulsacja);
    const std::string netlist = SpiceNetlist(u, TSpiceOptions{a.ac, a.omega, SpiceTitle(o.file)});
    if (!o.out)
        std::cout << netlist;
    else
        SaveSpiceNetlist(netlist, *o.out);
    return 0;
}

void SetupSpice(CLI::App& app, int& exitCode) {
    auto opts = std::make_shared<SpiceCliOptions>();
    CLI::App* cmd = app.add_subcommand(
        "spice",
        "Write the circuit as a SPICE netlist that ngspice -b runs (AC at the stored angular "
        "frequency, or DC when it is 0); i(VB<k>) is the current of branch k");
    cmd->add_option("file", opts->file, "circuit file (.uel)")->required();
    AddAnalysisOptions(cmd, opts->analysis);
    cmd->add_option("--out", opts->out, "netlist file to write (standard output without it)");
    cmd->callback([opts, &exitCode] { exitCode = RunGuarded([&] { return RunSpice(*opts); }); });
}

const CliRegistrar registrar(SetupSpice);

}  // namespace
