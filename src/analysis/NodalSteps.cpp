#include "analysis/NodalSteps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "analysis/AnalysisTexts.h"
#include "analysis/LoopEquations.h"
#include "analysis/LoopNames.h"
#include "analysis/NodalAnalysis.h"
#include "analysis/NoiseFloor.h"
#include "analysis/StepTexts.h"
#include "model/BoardGeometry.h"
#include "platform/Cp1250.h"

namespace {

int32_t Count(const auto& v) {
    return static_cast<int32_t>(v.size());
}

std::string Sub(int32_t i) {
    return StepSubscript(std::to_string(i + 1));
}

std::string Factor(const TComplex& z) {
    const std::string s = StepNumber(z);
    return s.find(' ') != std::string::npos || s[0] == '-' ? "(" + s + ")" : s;
}

Extended Modulus(const TComplex& z) {
    return std::hypot(z.re, z.im);
}

std::string Join(const std::vector<std::string>& v, std::string_view sep) {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : std::string(sep)) + x;
    return s;
}

std::string SignedSum(const std::vector<std::pair<int, std::string>>& terms) {
    std::string s;
    for (const auto& [sign, t] : terms) {
        if (s.empty())
            s = (sign < 0 ? "−" : "") + t;
        else
            s += (sign < 0 ? " − " : " + ") + t;
    }
    return s.empty() ? "0" : s;
}

// "G₅" in DC, "Y₅" in AC: the admittance of branch b.
std::string AdmittanceSymbol(int32_t b, bool ac) {
    return (ac ? "Y" : "G") + Sub(b);
}

// "V₃" for point p, "I₅" for branch b: the unknowns in formulas.
std::string PotentialSymbol(int32_t p) {
    return "V" + Sub(p);
}

struct TContext {
    const TUklad& u;
    const TNodalAnalysis& n;
    bool ac;
    std::string Symbol(int32_t j) const {
        const TNodeEquations& q = n.Nodal.Equations;
        const int32_t nodes = Count(q.Nodes);
        return j < nodes ? PotentialSymbol(q.Nodes[j]) : BranchCurrentSymbol(q.Wires[j - nodes]);
    }
    std::string_view Unit(int32_t j) const {
        return j < Count(n.Nodal.Equations.Nodes) ? "V" : "A";
    }
    // The impedance of branch b in symbols: "R₁ + jωL₂".
    std::string ZSymbols(int32_t b) const {
        std::vector<std::pair<int, std::string>> parts;
        for (int32_t e : u.Galezie[b].Elementy) {
            TElement* el = u.Elementy[e].get();
            if (ElementAs<TRezystor>(el) ||
                (ac && (ElementAs<TCewka>(el) || ElementAs<TKondensator>(el))))
                parts.push_back({1, ElementSymbol(u, e, ac)});
        }
        return SignedSum(parts);
    }
    std::string TermSymbol(const TNodeTerm& t) const {
        const int k = std::abs(t.Count);
        std::string s = k == 1 ? "" : std::to_string(k) + "·";
        if (t.Element >= 0) {
            s += ElementSymbol(u, t.Element, ac);
            if (t.Branch >= 0) s += "·" + AdmittanceSymbol(t.Branch, ac);
        } else if (n.Network.Branches[t.Branch].Kind == TNodalBranchKind::Admittance) {
            s += AdmittanceSymbol(t.Branch, ac);
        } else if (k == 1) {
            s.clear();
        }
        return s;
    }
};

std::vector<std::vector<TComplex>> Augmented(const TNodeEquations& q) {
    std::vector<std::vector<TComplex>> M = q.Matrix;
    for (std::size_t i = 0; i < M.size(); ++i) M[i].push_back(q.Rhs[i]);
    return M;
}

// ---- 1. the unknowns ----

TWorkedStep CountStep(const TContext& c) {
    const TNodeEquations& q = c.n.Nodal.Equations;
    TWorkedStep st;
    st.Kind = TStepKind::Count;
    st.Title = Text(TStepText::NodalTitleCount);
    const int32_t n = Count(c.n.Nodal.Potentials), p = Count(q.References);
    const int32_t w = Count(q.Wires);
    st.Notes.push_back(Text(TStepText::NodalCountLine, {std::to_string(n), std::to_string(p)}));
    // Node numbers are the points', which no drawing shows: where each node is on the board.
    std::vector<int32_t> nodes = q.References;
    nodes.insert(nodes.end(), q.Nodes.begin(), q.Nodes.end());
    std::sort(nodes.begin(), nodes.end());
    std::string places;
    for (int32_t r : nodes) {
        const TPkt& pt = c.u.Punkty[static_cast<std::size_t>(r)];
        places += (places.empty() ? "" : "; ") + std::to_string(r + 1) + " (" +
                  std::to_string(pt.X / kGridStep + 1) + ", " +
                  std::to_string(pt.Y / kGridStep + 1) + ")";
    }
    st.Notes.push_back(Text(TStepText::NodalPlaces, {places}));
    TStepItem count;
    count.Label = "n − p";
    count.Numeric = Text(TStepText::NodalCountFormula,
                         {std::to_string(n), std::to_string(p), std::to_string(n - p),
                          std::to_string(w), std::to_string(n - p + w)});
    count.Value = TComplex{static_cast<Extended>(n - p + w), 0};
    st.Items.push_back(count);
    for (int32_t r : q.References) {
        TStepItem it;
        it.Label = PotentialSymbol(r) + " = 0";
        it.Text = Text(TStepText::NodalReference, {NodeName(r)});
        it.Point = r;
        st.Items.push_back(it);
    }
    for (int32_t b : q.Wires) {
        TStepItem it;
        it.Label = BranchCurrentSymbol(b);
        it.Text =
            Text(TStepText::NodalWireUnknown, {std::to_string(b + 1), BranchCurrentSymbol(b)});
        it.Branch = b;
        st.Items.push_back(it);
        st.Branches.push_back(b);
    }
    return st;
}

// ---- 2. admittances ----

TWorkedStep AdmittanceStep(const TContext& c) {
    const TNodeEquations& q = c.n.Nodal.Equations;
    const TNodalNetwork& net = c.n.Network;
    TWorkedStep st;
    st.Kind = TStepKind::Impedances;
    st.Title = Text(TStepText::NodalTitleAdmittances);
    st.Notes.push_back(std::string(Text(TStepText::NodalAdmittanceNote)));
    if (!c.ac) st.Notes.push_back(std::string(Text(TStepText::ResistanceInDc)));
    for (int32_t b = 0; b < Count(net.Branches); ++b) {
        const TNodalBranch& br = net.Branches[b];
        if (br.Kind != TNodalBranchKind::Admittance || br.From == br.To) continue;
        TStepItem it;
        it.Label = AdmittanceSymbol(b, c.ac);
        it.Branch = b;
        const std::string z = c.ZSymbols(b);
        it.Symbolic = it.Label + " = 1/" + (z.find(' ') != std::string::npos ? "(" + z + ")" : z);
        const TComplex y = CDiv(Cmplx(1, 0), br.Z);
        it.Numeric = it.Label + " = 1/" + Factor(br.Z) + " = " + StepNumber(y) + " S";
        it.Value = y;
        it.Text =
            Text(TStepText::NodalBranchAdmittance,
                 {std::to_string(b + 1), std::to_string(br.From + 1), std::to_string(br.To + 1)});
        st.Items.push_back(it);
        st.Branches.push_back(b);
    }
    const int32_t nodes = Count(q.Nodes);
    for (int32_t i = 0; i < nodes; ++i)
        for (int32_t j = i; j < nodes; ++j) {
            const std::vector<TNodeTerm>& t = q.Terms[i][j];
            if (t.empty()) continue;
            TStepItem it;
            const std::string label =
                "Y_" + std::to_string(q.Nodes[i] + 1) + "," + std::to_string(q.Nodes[j] + 1);
            it.Label = label;
            it.Point = q.Nodes[i];
            std::vector<std::pair<int, std::string>> sym;
            sym.reserve(t.size());
            for (const TNodeTerm& x : t) sym.push_back({x.Count < 0 ? -1 : 1, c.TermSymbol(x)});
            for (auto& s : sym)
                if (s.second.empty()) s.second = "1";
            it.Symbolic = label + " = " + SignedSum(sym);
            it.Numeric = label + " = " + StepNumber(q.Matrix[i][j]) + " S";
            it.Value = q.Matrix[i][j];
            it.Text = i == j
                          ? Text(TStepText::NodalSelfAdmittance, {std::to_string(q.Nodes[i] + 1)})
                          : Text(TStepText::NodalMutualAdmittance,
                                 {std::to_string(q.Nodes[i] + 1), std::to_string(q.Nodes[j] + 1)});
            st.Items.push_back(it);
        }
    return st;
}

// ---- 3. the equations ----

TWorkedStep EquationStep(const TContext& c) {
    const TNodeEquations& q = c.n.Nodal.Equations;
    const int32_t N = Count(q.Unknowns), nodes = Count(q.Nodes);
    TWorkedStep st;
    st.Kind = TStepKind::Equations;
    st.Title = Text(TStepText::NodalTitleEquations);
    st.Notes.push_back(std::string(Text(TStepText::NodalSignRule)));
    for (int32_t i = 0; i < N; ++i) {
        TStepItem it;
        if (i < nodes) {
            it.Label = Text(TStepText::KclNode, {std::to_string(q.Nodes[i] + 1)});
            it.Point = q.Nodes[i];
        } else {
            it.Label = Text(TStepText::NodalWireRow, {std::to_string(q.Wires[i - nodes] + 1)});
            it.Branch = q.Wires[i - nodes];
            st.Branches.push_back(it.Branch);
        }
        std::vector<std::pair<int, std::string>> left, lnum, right;
        for (int32_t j = 0; j < N; ++j) {
            const std::vector<TNodeTerm>& t = q.Terms[i][j];
            if (!t.empty()) {
                int sign = 1;
                std::vector<std::pair<int, std::string>> parts;
                std::vector<TNodeTerm> terms = t;
                if (std::all_of(terms.begin(), terms.end(),
                                [](const TNodeTerm& x) { return x.Count < 0; })) {
                    sign = -1;
                    for (TNodeTerm& x : terms) x.Count = -x.Count;
                }
                parts.reserve(terms.size());
                for (const TNodeTerm& x : terms)
                    parts.push_back({x.Count < 0 ? -1 : 1, c.TermSymbol(x)});
                std::string coef = SignedSum(parts);
                if (parts.size() > 1) coef.insert(0, "(").append(")");
                left.push_back({sign, (coef.empty() ? "" : coef + "·") + c.Symbol(j)});
            }
            const TComplex z = q.Matrix[i][j];
            if (StepNumber(z) == "0") continue;
            const bool real = StepNumber(z.im) == "0";
            const int sign = real && z.re < 0 ? -1 : 1;
            const TComplex mag = real ? TComplex{std::fabs(z.re), 0} : z;
            lnum.push_back({sign, (StepNumber(mag) == "1" ? "" : Factor(mag) + "·") + c.Symbol(j)});
        }
        for (const TNodeTerm& t : q.RhsTerms[i])
            right.push_back({t.Count < 0 ? -1 : 1, c.TermSymbol(t)});
        // Each source term of a node's row in words: which way it drives its current.
        if (i < nodes) {
            std::vector<std::string> words;
            for (const TNodeTerm& t : q.RhsTerms[i])
                if (t.Element >= 0 && t.Count != 0)
                    words.push_back(
                        Text(t.Count > 0 ? TStepText::NodalSourceInto : TStepText::NodalSourceOut,
                             {ElementSymbol(c.u, t.Element, c.ac)}));
            it.Text = Join(words, "; ");
        }
        it.Symbolic = SignedSum(left) + " = " + SignedSum(right);
        it.Numeric = SignedSum(lnum) + " = " + StepNumber(q.Rhs[i]);
        it.Value = q.Rhs[i];
        st.Items.push_back(it);
    }
    return st;
}

// ---- 4. the matrix ----

TWorkedStep MatrixStep(const TNodeEquations& q) {
    TWorkedStep st;
    st.Kind = TStepKind::Matrix;
    st.Title = Text(TStepText::NodalTitleMatrix);
    const int32_t N = Count(q.Unknowns);
    TStepItem it;
    it.Label = "Y · X = J";
    it.Text = Text(TStepText::NodalMatrixForm, {Join(q.Unknowns, ", ")});
    it.Matrix = Augmented(q);
    st.Items.push_back(it);
    std::vector<std::size_t> width(static_cast<std::size_t>(N), 0);
    std::size_t names = 0, rhs = 0;
    for (int32_t i = 0; i < N; ++i) {
        names = std::max(names, q.Unknowns[i].size());
        rhs = std::max(rhs, StepNumber(q.Rhs[i]).size());
        for (int32_t j = 0; j < N; ++j)
            width[j] = std::max(width[j], StepNumber(q.Matrix[i][j]).size());
    }
    auto pad = [](const std::string& t, std::size_t w) {
        return std::string(w - std::min(w, t.size()), ' ') + t;
    };
    for (int32_t i = 0; i < N; ++i) {
        TStepItem row;
        row.Label = (CurrentLanguage() == TLanguage::English ? "r" : "w") + std::to_string(i + 1);
        std::vector<std::string> cells;
        cells.reserve(static_cast<std::size_t>(N));
        for (int32_t j = 0; j < N; ++j) cells.push_back(pad(StepNumber(q.Matrix[i][j]), width[j]));
        std::string x = q.Unknowns[i];
        x += std::string(names - x.size(), ' ');
        row.Numeric = "[ " + Join(cells, "   ") + " ]   [ " + x + " ]   " +
                      (i == (N - 1) / 2 ? "=" : " ") + "   [ " + pad(StepNumber(q.Rhs[i]), rhs) +
                      " ]";
        row.Value = q.Rhs[i];
        st.Items.push_back(row);
    }
    return st;
}

// ---- 5. the solution ----

TWorkedStep NodalSolutionStep(const TContext& c, std::string& method) {
    const TNodeEquations& q = c.n.Nodal.Equations;
    TShownSystem s;
    s.Matrix = Augmented(q);
    s.Unknowns = &q.Unknowns;
    s.Solution = &q.Solution;
    s.BracketNegatives = true;
    s.Mark = [&c, &q](int32_t k, TStepItem& it) {
        if (k < Count(q.Nodes)) it.Point = q.Nodes[k];
        return c.Unit(k);
    };
    return SolutionStep(s, method);
}

// ---- 6. branch currents ----

TWorkedStep BranchStep(const TContext& c) {
    const TNodalSolution& s = c.n.Nodal;
    const TNodalNetwork& net = c.n.Network;
    TWorkedStep st;
    st.Kind = TStepKind::BranchCurrents;
    st.Title = Text(TStepText::TitleBranchCurrents);
    st.Notes.push_back(std::string(Text(TStepText::NodalCurrentsIntro)));
    for (int32_t b = 0; b < Count(net.Branches) && b < Count(c.u.Galezie); ++b) {
        const TNodalBranch& br = net.Branches[b];
        if (br.From < 0 || br.To < 0) continue;
        TStepItem it;
        it.Label = BranchCurrentSymbol(b);
        it.Branch = b;
        it.Value = s.Currents[b];
        const std::string value = ValueWithFraction(s.Currents[b], nullptr, "A");
        switch (br.Kind) {
            case TNodalBranchKind::Admittance: {
                std::vector<std::pair<int, std::string>> emf;
                for (const TNodalSource& x : br.Sources)
                    emf.push_back({x.Sign < 0 ? -1 : 1, ElementSymbol(c.u, x.Element, c.ac)});
                std::string sym = PotentialSymbol(br.From) + " − " + PotentialSymbol(br.To);
                std::string num = Factor(s.Potential(br.From)) + " − " + Factor(s.Potential(br.To));
                if (!emf.empty()) {
                    const std::string e = SignedSum(emf);
                    sym += (e.rfind("−", 0) == 0 ? " " : " + ") + e;
                    num += " + " + Factor(br.Emf);
                }
                it.Symbolic = it.Label + " = (" + sym + ")·" + AdmittanceSymbol(b, c.ac);
                it.Numeric = it.Label + " = (" + num + ")·" + Factor(CDiv(Cmplx(1, 0), br.Z)) +
                             " = " + StepNumber(s.Currents[b]) + " A";
                it.Text = it.Label + " = " + value;
                break;
            }
            case TNodalBranchKind::Fixed:
                it.Numeric = it.Label + " = " + StepNumber(s.Currents[b]) + " A";
                it.Text = it.Label + " = " + value + " (" +
                          std::string(Text(TStepText::NodalCurrentFixed)) + ")";
                break;
            case TNodalBranchKind::Wire:
                it.Numeric = it.Label + " = " + StepNumber(s.Currents[b]) + " A";
                it.Text = it.Label + " = " + value + " (" +
                          std::string(Text(TStepText::NodalCurrentWire)) + ")";
                break;
            case TNodalBranchKind::Open:
                it.Numeric = it.Label + " = 0 A";
                it.Text = it.Label + " = " + value + " (" +
                          std::string(Text(TStepText::NodalCurrentOpen)) + ")";
                break;
        }
        st.Items.push_back(it);
        st.Branches.push_back(b);
    }
    return st;
}

// ---- 7. checks ----

std::string ResidualText(Extended r) {
    return Text(TStepText::ResidualWord, {FormatC(r, 2, TCForm::Scientific)});
}

// The voltage law round the circuit's loops, with the directions the loop analysis found for
// them, against the circuit's voltages (voltageScale) as well as the loop's own.
void AddLoopChecks(const TContext& c, const TAnalysis& loops, Extended voltageScale,
                   TWorkedStep& st) {
    const TUklad& u = c.u;
    const TAnalysis& a = c.n.Results;
    st.Notes.push_back(std::string(Text(TStepText::KvlIntro)));
    std::vector<int32_t> sourceIndex(u.Elementy.size(), -1);
    for (int32_t e = 0, k = 0; e < Count(u.Elementy); ++e)
        if (ElementAs<TZrodloPr>(u.Elementy[e].get())) sourceIndex[e] = k++;
    for (int32_t l = 0; l < Count(u.Oczka); ++l) {
        TStepItem it;
        it.Label = Text(TAnalysisText::LoopName, {RomanNumeral(l + 1)});
        it.Loop = l;
        std::vector<std::pair<int, std::string>> lsym, rsym;
        TComplex lhs{0, 0}, rhs{0, 0};
        Extended size = 0;
        for (int32_t p = 0; p < Count(u.Oczka[l]); ++p) {
            const int32_t b = u.Oczka[l][p];
            const int s = loops.Loops.Sign[l][p] < 0 ? -1 : 1;
            lsym.push_back({s, "U" + Sub(b)});
            lhs = s > 0 ? CAdd(lhs, a.BranchVoltages[b]) : CSub(lhs, a.BranchVoltages[b]);
            size += Modulus(a.BranchVoltages[b]);
            for (int32_t e : u.Galezie[b].Elementy) {
                TElement* el = u.Elementy[e].get();
                const int dir = s * (el->Kierunek < 0 ? -1 : 1);
                TComplex v;
                std::string name;
                if (const auto* z = ElementAs<TZrodlo>(el)) {
                    v = c.ac ? z->Wartosc : TComplex{z->Wartosc.re, 0};
                    name = ElementSymbol(u, e, c.ac);
                } else if (ElementAs<TZrodloPr>(el)) {
                    v = a.SourceVoltages[sourceIndex[e]];
                    name = "U_" + ElementName(u, e);
                } else {
                    continue;
                }
                rsym.push_back({dir, name});
                rhs = dir > 0 ? CAdd(rhs, v) : CSub(rhs, v);
                size += Modulus(v);
            }
        }
        const TComplex diff = CSub(lhs, rhs);
        size = std::max(size, voltageScale);
        it.Residual = size > 0 ? Modulus(diff) / size : 0;
        it.Value = diff;
        it.Symbolic = SignedSum(lsym) + " = " + SignedSum(rsym);
        it.Numeric =
            StepNumber(Cleaned(lhs, voltageScale)) + " = " + StepNumber(Cleaned(rhs, voltageScale));
        it.Text = ResidualText(it.Residual);
        st.Items.push_back(it);
        st.Loops.push_back(l);
    }
}

// The residual of the system itself: ‖Y·X − J‖ against ‖Y‖·‖X‖ + ‖J‖ (maximum norms), as the
// solver measures it, so that a row whose terms cancel to rounding is not taken for a fault.
// currentScale becomes the largest source term of a node's row.
TStepItem SystemResidual(const TNodeEquations& q, Extended& currentScale) {
    const int32_t N = Count(q.Unknowns);
    Extended worst = 0, norm = 0, x = 0, j = 0;
    for (int32_t i = 0; i < N; ++i) {
        TComplex r = Cmplx(0, 0);
        Extended row = 0;
        for (int32_t k = 0; k < N; ++k) {
            r = CAdd(r, CMul(q.Matrix[i][k], q.Solution[k]));
            row += Modulus(q.Matrix[i][k]);
        }
        worst = std::max(worst, Modulus(CSub(r, q.Rhs[i])));
        norm = std::max(norm, row);
        x = std::max(x, Modulus(q.Solution[i]));
        j = std::max(j, Modulus(q.Rhs[i]));
        if (i < Count(q.Nodes)) currentScale = std::max(currentScale, Modulus(q.Rhs[i]));
    }
    const Extended size = norm * x + j;
    TStepItem it;
    it.Label = "Y · X − J";
    it.Residual = size > 0 ? worst / size : 0;
    it.Text = Text(TStepText::NodalSystemResidual, {FormatC(it.Residual, 2, TCForm::Scientific)});
    return it;
}

TWorkedStep CheckStep(const TContext& c, const TAnalysis* loopsOrNull) {
    static const TAnalysis kNone;
    const TAnalysis& loops = loopsOrNull ? *loopsOrNull : kNone;
    const TUklad& u = c.u;
    const TAnalysis& a = c.n.Results;
    const TNodeEquations& q = c.n.Nodal.Equations;
    TWorkedStep st;
    st.Kind = TStepKind::Checks;
    st.Title = Text(TStepText::TitleChecks);
    Extended currentScale = 0;  // the size of the currents the checks compare
    st.Items.push_back(SystemResidual(q, currentScale));
    for (const TComplex& i : a.BranchCurrents) currentScale = std::max(currentScale, Modulus(i));
    for (const TComplex& i : loops.BranchCurrents)
        currentScale = std::max(currentScale, Modulus(i));
    Extended voltageScale = 0;
    for (const TComplex& v : a.BranchVoltages) voltageScale = std::max(voltageScale, Modulus(v));
    for (const TComplex& v : a.SourceVoltages) voltageScale = std::max(voltageScale, Modulus(v));
    for (const TNodePotential& v : c.n.Nodal.Potentials)
        voltageScale = std::max(voltageScale, Modulus(v.Potential));
    // A branch current is (V_a − V_b + E)·Y: its rounding is that of the voltages times Y, which
    // is what a current that is 0 in theory is measured against.
    for (const TNodalBranch& br : c.n.Network.Branches)
        if (br.Kind == TNodalBranchKind::Admittance)
            currentScale = std::max(currentScale, voltageScale / Modulus(br.Z));
    st.Notes.push_back(std::string(Text(TStepText::KclIntro)));
    const std::vector<TComplex>& I = a.BranchCurrents;
    std::map<int32_t, std::vector<std::pair<int32_t, int>>> at;
    for (int32_t b = 0; b < Count(u.Galezie); ++b) {
        const TWsk& pts = u.Galezie[b].Punkty;
        if (pts.size() < 2) continue;
        at[pts.front()].push_back({b, 1});
        at[pts.back()].push_back({b, -1});
    }
    for (const auto& [p, list] : at) {
        TStepItem it;
        it.Label = Text(TStepText::KclNode, {std::to_string(p + 1)});
        it.Point = p;
        std::vector<std::pair<int, std::string>> sym, nums;
        TComplex sum{0, 0};
        Extended size = 0;
        for (const auto& [b, s] : list) {
            sym.push_back({s, BranchCurrentSymbol(b)});
            nums.push_back({s, Factor(I[b])});
            sum = s > 0 ? CAdd(sum, I[b]) : CSub(sum, I[b]);
            size += Modulus(I[b]);
        }
        // Against the circuit's currents as well: currents that cancel to rounding at a node
        // whose branches carry next to nothing are no fault.
        size = std::max(size, currentScale);
        it.Residual = size > 0 ? Modulus(sum) / size : 0;
        it.Value = sum;
        it.Symbolic = SignedSum(sym) + " = 0";
        it.Numeric = SignedSum(nums) + " = " + StepNumber(Cleaned(sum, currentScale));
        it.Text = ResidualText(it.Residual);
        st.Items.push_back(it);
    }
    if (loopsOrNull && !u.Oczka.empty() && loops.Loops.Sign.RowCount() == Count(u.Oczka))
        AddLoopChecks(c, loops, voltageScale, st);
    if (loopsOrNull && loops.BranchCurrents.size() == I.size()) {
        // Relative to the circuit's currents, which include what the sources drive at the nodes.
        Extended diff = 0;
        for (std::size_t b = 0; b < I.size(); ++b)
            diff = std::max(diff, Modulus(CSub(I[b], loops.BranchCurrents[b])));
        if (currentScale > 0) diff /= currentScale;
        TStepItem it;
        it.Label = "max |I_nodes − I_loops|";
        it.Residual = diff;
        it.Value = TComplex{diff, 0};
        it.Text = Text(TStepText::NodalLoopDifference, {FormatC(diff, 2, TCForm::Scientific)});
        st.Items.push_back(it);
    }
    return st;
}

}  // namespace

TWorkedSolution WorkNodalSolution(const TUklad& u, const TAnalysis& loops) {
    return WorkNodalSolution(u, loops.Mode, loops.Omega, &loops);
}

TWorkedSolution WorkNodalSolution(const TUklad& u, TAnalysisMode mode, Extended omega,
                                  const TAnalysis* loops) {
    const TNodalAnalysis n = AnalyseByNodes(u, mode, omega);
    const TContext c{u, n, mode == TAnalysisMode::AC};
    TWorkedSolution w;
    w.Ac = c.ac;
    w.Omega = c.ac ? omega : 0;
    w.Unknowns = n.Nodal.Equations.Unknowns;
    w.Exact.Solved = false;
    w.Steps.push_back(CountStep(c));
    w.Steps.push_back(AdmittanceStep(c));
    w.Steps.push_back(EquationStep(c));
    w.Steps.push_back(MatrixStep(n.Nodal.Equations));
    w.Steps.push_back(NodalSolutionStep(c, w.Method));
    w.Steps.push_back(BranchStep(c));
    w.Steps.push_back(CheckStep(c, loops));
    return w;
}
