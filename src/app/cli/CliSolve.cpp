// ampernik-cli solve FILE.uel [--dc | --omega W] [--details] [--auto-loops]: solves a circuit
// file with its stored loops (or the suggested ones) and prints the results as JSON: the branches,
// the current sources' and the capacitors' voltages, and the warnings (in DC the sources whose
// imaginary parts were dropped); --details adds every element's voltage, current and power (as
// ComputeDetails gives them), the node potentials, the loop equations and the power balance.
// --steps adds the worked solution (WorkSolution), one object per step; --exact the exact
// solution's reduced fractions (SolveExact) beside the branch results and the loop equations'.
// Elements are named by their number in the element list (from 1), as the program shows them.
// --method nodes solves by the node-voltage method instead (the file's loops are not needed) and
// adds the nodal equations, and with --steps its worked solution (WorkNodalSolution);
// --superposition adds every source's branch currents when it acts alone.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "analysis/Analysis.h"
#include "analysis/Details.h"
#include "analysis/ExactSolve.h"
#include "analysis/LoopEquations.h"
#include "analysis/NodalAnalysis.h"
#include "analysis/NodalSteps.h"
#include "analysis/Superposition.h"
#include "analysis/WorkedSolution.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliTexts.h"
#include "model/CircuitFile.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"

namespace {

using json = nlohmann::ordered_json;

struct SolveOptions {
    std::string file;
    AnalysisOptions analysis;
    bool details = false;
    bool autoLoops = false;
    bool steps = false;
    bool exact = false;
    std::string method = "loops";
    bool superposition = false;
};

// nlohmann prints a double as the shortest text that reads back as the same double (at most 17
// significant digits). An Extended beyond the double range would print as null: refused.
json Pair(const TComplex& z, const std::string& what) {
    return {JsonNumber(z.re, what), JsonNumber(z.im, what)};
}

json ResultsJson(const TUklad& u, const Analysis& a, const TAnalysis& r) {
    json branches = json::array();
    for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
        const std::string n = std::to_string(b + 1);
        json br = {{"current", Pair(r.BranchCurrents[b], Text(TCliText::WhatBranchCurrent, {n}))},
                   {"voltage", Pair(r.BranchVoltages[b], Text(TCliText::WhatBranchVoltage, {n}))}};
        if (a.ac)
            br["impedance"] = Pair(r.BranchImpedances[b], Text(TCliText::WhatBranchImpedance, {n}));
        branches.push_back(std::move(br));
    }
    json sources = json::array();
    std::size_t k = 0;
    for (std::size_t e = 0; e < u.Elementy.size(); ++e) {
        const TZrodloPr* j = ElementAs<TZrodloPr>(u.Elementy[e].get());
        if (!j) continue;
        const TComplex v = r.SourceVoltages[k++];
        sources.push_back(
            {{"element", e + 1},
             {"nazwa", Cp1250ToUtf8(j->Nazwa)},
             {"voltage", Pair(v, Text(TCliText::WhatSourceVoltage, {std::to_string(e + 1)}))}});
    }
    json capacitors = json::array();
    k = 0;
    for (std::size_t e = 0; e < u.Elementy.size(); ++e) {
        const TKondensator* c = ElementAs<TKondensator>(u.Elementy[e].get());
        if (!c) continue;
        const TComplex v = r.CapacitorVoltages[k++];
        capacitors.push_back(
            {{"element", e + 1},
             {"nazwa", Cp1250ToUtf8(c->Nazwa)},
             {"voltage", Pair(v, Text(TCliText::WhatCapacitorVoltage, {std::to_string(e + 1)}))}});
    }
    json warnings = json::array();
    for (int32_t e : r.DroppedImaginaryParts)
        warnings.push_back({{"element", e + 1}, {"text", DcDroppedImaginaryPartText(u, e)}});
    return {{"mode", a.ac ? "ac" : "dc"},
            {"omega", JsonNumber(a.omega, std::string(Text(TCliText::WhatOmega)))},
            {"branches", std::move(branches)},
            {"current_sources", std::move(sources)},
            {"capacitors", std::move(capacitors)},
            {"warnings", std::move(warnings)}};
}

json Pairs(const std::vector<TComplex>& v, const std::string& what) {
    json a = json::array();
    for (const TComplex& z : v) a.push_back(Pair(z, what));
    return a;
}

void AddDetails(json& out, const TUklad& u, const TCircuitDetails& d) {
    json elements = json::array();
    for (const TElementResult& r : d.Elements) {
        const TElement* el = u.Elementy[r.Element].get();
        const std::string n = std::to_string(r.Element + 1);
        elements.push_back({{"element", r.Element + 1},
                            {"nazwa", Cp1250ToUtf8(el->Nazwa)},
                            {"kind", ElementLetter(el->Kind())},
                            {"current", Pair(r.Current, Text(TCliText::WhatElementCurrent, {n}))},
                            {"voltage", Pair(r.Voltage, Text(TCliText::WhatElementVoltage, {n}))},
                            {"power", Pair(r.Power, Text(TCliText::WhatElementPower, {n}))}});
    }
    json nodes = json::array();
    for (const TNodePotential& n : d.Nodes)
        nodes.push_back({{"point", n.Point + 1},
                         {"potential", Pair(n.Potential, Text(TCliText::WhatNodePotential,
                                                              {std::to_string(n.Point + 1)}))}});
    const TLoopEquations& q = d.Equations;
    json matrix = json::array();
    for (const auto& row : q.Matrix)
        matrix.push_back(Pairs(row, std::string(Text(TCliText::WhatMatrix))));
    out["elements"] = std::move(elements);
    out["nodes"] = std::move(nodes);
    out["loop_equations"] = {
        {"unknowns", q.Unknowns},
        {"matrix", std::move(matrix)},
        {"rhs", Pairs(q.Rhs, std::string(Text(TCliText::WhatRhs)))},
        {"solution", Pairs(q.Solution, std::string(Text(TCliText::WhatSolution)))}};
    out["balance"] = {
        {"delivered", Pair(d.Balance.Delivered, std::string(Text(TCliText::WhatDelivered)))},
        {"received", Pair(d.Balance.Received, std::string(Text(TCliText::WhatReceived)))},
        {"residual", JsonNumber(d.Balance.Residual, std::string(Text(TCliText::WhatResidual)))}};
}

json StepJson(const TWorkedStep& st) {
    const std::string what = Text(TCliText::WhatStepNumber, {st.Title});
    json items = json::array();
    for (const TStepItem& it : st.Items) {
        json j = json::object();
        if (!it.Label.empty()) j["label"] = it.Label;
        if (!it.Symbolic.empty()) j["symbolic"] = it.Symbolic;
        if (!it.Numeric.empty()) j["numeric"] = it.Numeric;
        if (!it.Text.empty()) j["text"] = it.Text;
        if (it.Value) j["value"] = Pair(*it.Value, what);
        if (!it.Exact.empty()) j["exact"] = it.Exact;
        if (it.Residual >= 0) j["residual"] = JsonNumber(it.Residual, what);
        if (it.Branch >= 0) j["branch"] = it.Branch + 1;
        if (it.Loop >= 0) j["loop"] = it.Loop + 1;
        if (it.Point >= 0) j["point"] = it.Point + 1;
        if (!it.Matrix.empty()) {
            json m = json::array();
            for (const auto& row : it.Matrix) m.push_back(Pairs(row, what));
            j["matrix"] = std::move(m);
        }
        items.push_back(std::move(j));
    }
    json branches = json::array(), loops = json::array();
    for (int32_t b : st.Branches) branches.push_back(b + 1);
    for (int32_t l : st.Loops) loops.push_back(l + 1);
    return {{"kind", StepKindName(st.Kind)}, {"title", st.Title},    {"notes", st.Notes},
            {"items", std::move(items)},     {"branches", branches}, {"loops", loops}};
}

void AddSteps(json& out, const TWorkedSolution& w) {
    json steps = json::array();
    for (const TWorkedStep& st : w.Steps) {
        json j = StepJson(st);
        if (st.Kind == TStepKind::Solution) j["method"] = w.Method;
        steps.push_back(std::move(j));
    }
    out["steps"] = std::move(steps);
}

void AddExact(json& out, const TUklad& u, const TAnalysis& r) {
    const TExactSolution s = SolveExact(u, r);
    if (!s.Solved) {
        out["exact_note"] = s.Note;
        return;
    }
    for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
        out["branches"][b]["current_exact"] = FractionText(s.Currents[b]);
        out["branches"][b]["voltage_exact"] = FractionText(s.Voltages[b]);
    }
    json x = json::array();
    for (const TExactComplex& z : s.X) x.push_back(FractionText(z));
    if (!out.contains("loop_equations"))
        out["loop_equations"] = {{"unknowns", ComputeDetails(u, r).Equations.Unknowns}};
    out["loop_equations"]["solution_exact"] = std::move(x);
}

// The equations as formed and solved; the references and the notes on the extra unknowns
// (points and branches from 1).
json NodeEquationsJson(const TNodalAnalysis& n) {
    const TNodeEquations& q = n.Nodal.Equations;
    json matrix = json::array();
    for (const auto& row : q.Matrix)
        matrix.push_back(Pairs(row, std::string(Text(TCliText::WhatMatrix))));
    json references = json::array();
    for (int32_t p : q.References) references.push_back(p + 1);
    return {{"references", std::move(references)},
            {"unknowns", q.Unknowns},
            {"matrix", std::move(matrix)},
            {"rhs", Pairs(q.Rhs, std::string(Text(TCliText::WhatRhs)))},
            {"solution", Pairs(q.Solution, std::string(Text(TCliText::WhatSolution)))},
            {"notes", n.Notes}};
}

json SuperpositionJson(const TUklad& u, const Analysis& a) {
    const TSuperposition s = Superpose(u, a.ac ? TAnalysisMode::AC : TAnalysisMode::DC, a.omega);
    json shares = json::array();
    for (const TSourceShare& share : s.Shares) {
        const TElement* el = u.Elementy[share.Element].get();
        json currents = json::array();
        for (std::size_t b = 0; b < share.BranchCurrents.size(); ++b)
            currents.push_back(Pair(share.BranchCurrents[b],
                                    Text(TCliText::WhatBranchCurrent, {std::to_string(b + 1)})));
        shares.push_back({{"element", share.Element + 1},
                          {"nazwa", Cp1250ToUtf8(el->Nazwa)},
                          {"kind", ElementLetter(el->Kind())},
                          {"branch_currents", std::move(currents)}});
    }
    return shares;
}

int RunSolve(const SolveOptions& o) {
    // The options first: a bad --omega is refused before the file is read.
    (void)ChooseAnalysis(o.analysis, 0);
    const bool nodes = o.method == "nodes";
    if (nodes && (o.details || o.exact || o.autoLoops))
        throw CliError(std::string(Text(TCliText::NodesMethodOptions)));
    TUklad u = nodes ? LoadCircuit(o.file) : LoadCircuitWithLoops(o.file, o.autoLoops);
    const Analysis a = ChooseAnalysis(o.analysis, u.Pulsacja);
    const TAnalysisMode mode = a.ac ? TAnalysisMode::AC : TAnalysisMode::DC;
    json out;
    if (nodes) {
        const TNodalAnalysis n = AnalyseByNodes(u, mode, a.omega);
        out = ResultsJson(u, a, n.Results);
        out["node_equations"] = NodeEquationsJson(n);
        if (o.steps) {
            // The checks compare with the loop method where the file's loops solve the circuit.
            std::optional<TAnalysis> loops;
            if (!u.Oczka.empty()) {
                try {
                    loops = Analyse(u, mode, a.omega);
                } catch (const EAmpernikError&) {
                    loops.reset();
                }
                ClearFpuErrors();
            }
            AddSteps(out, WorkNodalSolution(u, mode, a.omega, loops ? &*loops : nullptr));
        }
    } else {
        const TAnalysis r = Analyse(u, mode, a.omega);
        out = ResultsJson(u, a, r);
        if (o.details) AddDetails(out, u, ComputeDetails(u, r));
        // The exact solve and the worked solution are the loop method's.
        if (o.exact) AddExact(out, u, r);
        if (o.steps) AddSteps(out, WorkSolution(u, r));
    }
    if (o.superposition) out["superposition"] = SuperpositionJson(u, a);
    std::cout << out.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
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
    cmd->add_flag("--details", opts->details,
                  "also every element's voltage, current and power (R, L, C: the drop and the "
                  "current along the branch, the power absorbed; a source: its own voltage, "
                  "rising towards its arrow's head, the current along the arrow and the power "
                  "delivered), the node potentials, the loop equations and the power balance");
    cmd->add_flag("--steps", opts->steps,
                  "also the worked solution, step by step: the number of loops, the self and "
                  "mutual impedances, the loop equations in symbols and numbers, the matrix, "
                  "its solution, the branch currents from the loop currents and the checks; "
                  "with --method nodes the same steps by the node-voltage method");
    cmd->add_flag("--exact", opts->exact,
                  "also the exact solution, with every value taken as the decimal entered: "
                  "reduced fractions (\"12/71\", \"-3/7+5/14j\") of the branch currents and "
                  "voltages and of the loop equations' unknowns");
    cmd->add_flag("--auto-loops", opts->autoLoops,
                  "solve with the loops the program proposes instead of the file's own");
    cmd->add_option("--method", opts->method,
                    "loops (the loop-current method, the default) or nodes (the node-voltage "
                    "method: no loops needed; adds the nodal equations as node_equations)")
        ->check([](const std::string& v) {
            return v == "loops" || v == "nodes" ? std::string()
                                                : Text(TCliText::BadOptionValue, {"--method", v});
        });
    cmd->add_flag("--superposition", opts->superposition,
                  "also every source acting alone (the other voltage sources shorted, the "
                  "current sources open) with its branch currents, which add up to the solution");
    cmd->callback([opts, &exitCode] { exitCode = RunGuarded([&] { return RunSolve(*opts); }); });
}

const CliRegistrar registrar(SetupSolve);

}  // namespace
