#include "analysis/WorkedSolution.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>
#include <utility>

#include "analysis/AnalysisTexts.h"
#include "analysis/Details.h"
#include "analysis/LoopEquations.h"
#include "analysis/LoopNames.h"
#include "analysis/NoiseFloor.h"
#include "analysis/StepTexts.h"
#include "platform/Cp1250.h"

std::string StepSubscript(const std::string& s) {
    static constexpr const char* kDigits[10] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9')
            out += kDigits[c - '0'];
        else
            out += c;
    return out;
}

// Six significant digits in the C form; a zero is "0", never "-0".
std::string StepNumber(Extended v) {
    if (v == 0) return "0";
    std::string s = FormatC(v, 6);
    if (s == "-0") s = "0";
    return s;
}

std::string StepNumber(TComplex z) {
    // A part below the other's rounding is rounding itself: "10", not "10 - 2.7e-20j".
    const Extended size = std::fmax(std::fabs(z.re), std::fabs(z.im));
    if (std::fabs(z.re) < 1e-15L * size) z.re = 0;
    if (std::fabs(z.im) < 1e-15L * size) z.im = 0;
    const bool re = StepNumber(z.re) != "0", im = StepNumber(z.im) != "0";
    if (!im) return StepNumber(z.re);
    const std::string imag = StepNumber(std::fabs(z.im)) + "j";
    if (!re) return (z.im < 0 ? "-" : "") + imag;
    return StepNumber(z.re) + (z.im < 0 ? " - " : " + ") + imag;
}

namespace {

int32_t Count(const auto& v) {
    return static_cast<int32_t>(v.size());
}

// A number as a factor in a product: complex ones in brackets.
std::string Factor(const TComplex& z) {
    const std::string s = StepNumber(z);
    return s.find(' ') != std::string::npos ? "(" + s + ")" : s;
}

bool Zero(const TComplex& z) {
    return StepNumber(z) == "0";
}

std::string Join(const std::vector<std::string>& v, std::string_view sep) {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : std::string(sep)) + x;
    return s;
}

std::string Roman(int32_t l) {
    return RomanNumeral(l + 1);
}

std::string LoopWord(int32_t l) {
    return Text(TAnalysisText::LoopName, {Roman(l)});
}

std::string BranchWord(int32_t b) {
    return Text(TStepText::BranchWord, {std::to_string(b + 1)});
}

// A sum of signed terms: "a − b + c"; the first term's sign only when it is a minus.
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

// Numbers in a signed sum: "0.1 − 0.05", a negative value itself bracketed.
std::string NumberSum(const std::vector<std::pair<int, TComplex>>& terms) {
    std::vector<std::pair<int, std::string>> t;
    for (const auto& [sign, z] : terms) {
        const std::string s = Factor(z);
        t.push_back({sign, s[0] == '-' ? "(" + s + ")" : s});
    }
    return SignedSum(t);
}

std::string UnknownSymbol(const TUklad& u, const TLoopEquations& q, int32_t j) {
    if (j < q.Loops) return LoopCurrentLabel(j);
    return "U_" + ElementName(u, q.SourceElements[j - q.Loops]);
}

std::string Coefficient(const TUklad& u, std::vector<TTerm> terms, bool ac, int& sign) {
    sign = 1;
    if (std::all_of(terms.begin(), terms.end(), [](const TTerm& t) { return t.Count < 0; })) {
        sign = -1;
        for (TTerm& t : terms) t.Count = -t.Count;
    }
    std::vector<std::pair<int, std::string>> parts;
    for (const TTerm& t : terms) {
        const int n = std::abs(t.Count);
        parts.push_back({t.Count < 0 ? -1 : 1, (n == 1 ? "" : std::to_string(n) + "·") +
                                                   ElementSymbol(u, t.Element, ac)});
    }
    std::string s = SignedSum(parts);
    if (terms.size() > 1) s = "(" + s + ")";
    return s;
}

// The unit of unknown j: A for loop currents, V for the voltages after them.
std::string_view UnitOf(const TLoopEquations& q, int32_t j) {
    return j < q.Loops ? "A" : "V";
}

// The impedance of branch b as the equations take it: Σ R in DC, Z in AC.
TComplex BranchZ(const TUklad& u, const TAnalysis& a, int32_t b) {
    if (a.Mode == TAnalysisMode::AC) return a.BranchImpedances[b];
    return {BranchResistance(u, b), 0};
}

// The elements of branch b that enter its impedance, in symbols.
std::string BranchZSymbols(const TUklad& u, int32_t b, bool ac) {
    std::vector<std::pair<int, std::string>> parts;
    for (int32_t e : u.Galezie[b].Elementy) {
        TElement* el = u.Elementy[e].get();
        if (ElementAs<TRezystor>(el) ||
            (ac && (ElementAs<TCewka>(el) || ElementAs<TKondensator>(el))))
            parts.push_back({1, ElementSymbol(u, e, ac)});
    }
    return SignedSum(parts);
}

bool Bracketed(const std::string& s) {
    return s.find(' ') != std::string::npos;
}

const TExactComplex* ExactAt(const TExactSolution& s, const std::vector<TExactComplex>& v,
                             int32_t i) {
    return s.Solved && i < Count(v) ? &v[i] : nullptr;
}

std::string ExactText(const TExactComplex* z) {
    return z ? FractionDisplay(*z) : std::string();
}

std::vector<std::vector<TComplex>> MatrixOf(const TEqMatrixC& A) {
    const int32_t N = A.RowCount();
    std::vector<std::vector<TComplex>> M(static_cast<std::size_t>(N));
    for (int32_t i = 0; i < N; ++i) M[i].assign(A[i], A[i] + N + 1);
    return M;
}

Extended Modulus(const TComplex& z) {
    return std::hypot(z.re, z.im);
}

// ---- 1. the drawing ----

TWorkedStep CountStep(const TUklad& u) {
    TWorkedStep st;
    st.Kind = TStepKind::Count;
    st.Title = Text(TStepText::TitleCount);
    std::set<int32_t> nodes;
    std::map<int32_t, int32_t> parent;
    auto find = [&](int32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    int32_t b = 0;
    for (const TGalaz& g : u.Galezie) {
        if (g.Punkty.size() < 2) continue;
        ++b;
        for (int32_t p : {g.Punkty.front(), g.Punkty.back()})
            if (nodes.insert(p).second) parent[p] = p;
        parent[find(g.Punkty.front())] = find(g.Punkty.back());
    }
    const int32_t n = Count(nodes);
    int32_t p = 0;
    for (int32_t x : nodes) p += find(x) == x ? 1 : 0;
    const int32_t loops = b - n + p;
    const std::string sb = std::to_string(b), sn = std::to_string(n), sp = std::to_string(p);
    st.Notes.push_back(Text(TStepText::CountLine, {sb, sn, sp}));
    TStepItem count;
    count.Label = "b − n + p";
    count.Numeric = Text(TStepText::CountFormula, {sb, sn, sp, std::to_string(loops)});
    count.Value = TComplex{static_cast<Extended>(loops), 0};
    st.Items.push_back(count);
    if (loops != Count(u.Oczka))
        st.Notes.push_back(Text(TStepText::CountLoopsDiffer,
                                {std::to_string(u.Oczka.size()), std::to_string(loops)}));
    for (int32_t l = 0; l < Count(u.Oczka); ++l) {
        std::vector<std::string> list;
        for (int32_t g : u.Oczka[l]) list.push_back(std::to_string(g + 1));
        TStepItem it;
        it.Label = LoopCurrentLabel(l);
        it.Text = Text(TStepText::CountLoopsChosen, {Roman(l), Join(list, ", ")});
        it.Loop = l;
        st.Items.push_back(it);
        st.Loops.push_back(l);
    }
    return st;
}

// ---- 2. impedances and current sources ----

std::string ConstraintEquation(const TUklad& u, const TAnalysis& a, int32_t n, int32_t k,
                               const std::string& rhs, int32_t& only, int32_t& count) {
    const TEqMatrixC& A = a.Loops.A;
    std::vector<std::pair<int, std::string>> parts;
    count = 0;
    only = -1;
    for (int32_t l = 0; l < n; ++l) {
        const Extended c = A[n + k][l].re;
        if (c == 0) continue;
        ++count;
        only = l;
        parts.push_back({c < 0 ? -1 : 1, LoopCurrentLabel(l)});
    }
    (void)u;
    return SignedSum(parts) + " = " + rhs;
}

TWorkedStep ImpedanceStep(const TUklad& u, const TAnalysis& a, const TLoopEquations& q,
                          const TExactMatrix* exact) {
    const bool ac = a.Mode == TAnalysisMode::AC;
    const int32_t n = q.Loops;
    const TEqMatrixC& A = a.Loops.A;
    TWorkedStep st;
    st.Kind = TStepKind::Impedances;
    st.Title = Text(TStepText::TitleImpedances);
    if (!ac) st.Notes.push_back(std::string(Text(TStepText::ResistanceInDc)));
    const std::string unit = "Ω";
    auto exactEntry = [&](int32_t i, int32_t j) -> std::string {
        return exact ? FractionDisplay((*exact)[i][j]) : std::string();
    };
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i; j < n; ++j) {
            // The branches the two loops share, with the product of their signs.
            std::vector<std::pair<int32_t, int>> shared;
            for (int32_t p = 0; p < Count(u.Oczka[i]); ++p)
                for (int32_t r = 0; r < Count(u.Oczka[j]); ++r)
                    if (u.Oczka[i][p] == u.Oczka[j][r])
                        shared.push_back(
                            {u.Oczka[i][p], a.Loops.Sign[i][p] * a.Loops.Sign[j][r] < 0 ? -1 : 1});
            if (shared.empty() && (i == j || n > kGaussMax)) continue;
            TStepItem it;
            const std::string zij = "Z_" + Roman(i) + "," + Roman(j);
            it.Label = zij;
            it.Loop = i;
            std::vector<std::pair<int, std::string>> sym, where;
            std::vector<std::pair<int, TComplex>> nums;
            int plus = 0, minus = 0;
            int32_t terms = 0;
            for (const auto& x : shared) terms += BranchZSymbols(u, x.first, ac) != "0" ? 1 : 0;
            for (const auto& [b, s] : shared) {
                std::string z = BranchZSymbols(u, b, ac);
                where.push_back({1, BranchWord(b) + ": " + z});
                // A branch without an impedance (a source alone) adds nothing to the sum.
                if (z == "0") continue;
                sym.push_back({s, Bracketed(z) && (terms > 1 || s < 0) ? "(" + z + ")" : z});
                nums.push_back({s, BranchZ(u, a, b)});
                (s < 0 ? minus : plus) += 1;
            }
            std::vector<std::string> w;
            w.reserve(where.size());
            for (const auto& x : where) w.push_back(x.second);
            if (i == j) {
                it.Text = Text(TStepText::SelfImpedance, {Roman(i), Join(w, "; ")});
            } else if (shared.empty()) {
                it.Text = Text(TStepText::MutualNone, {Roman(i), Roman(j)});
            } else {
                std::string how = std::string(Text(
                    minus > 0 && plus == 0 ? TStepText::MutualOpposite : TStepText::MutualSame));
                if (minus > 0 && plus > 0)
                    how = std::string(Text(TStepText::MutualSame)) + ", " +
                          std::string(Text(TStepText::MutualOpposite));
                it.Text =
                    Text(TStepText::MutualImpedance, {Roman(i), Roman(j), Join(w, "; "), how});
                it.Label = zij + " = Z_" + Roman(j) + "," + Roman(i);
            }
            it.Symbolic = it.Label + " = " + SignedSum(sym);
            it.Numeric = it.Label + " = " +
                         (nums.size() > 1 ? NumberSum(nums) + " = " : std::string()) +
                         StepNumber(A[i][j]) + " " + unit;
            it.Value = A[i][j];
            it.Exact = exactEntry(i, j);
            for (const auto& [b, s] : shared) {
                (void)s;
                if (it.Branch < 0) it.Branch = b;
            }
            st.Items.push_back(it);
        }
        st.Loops.push_back(i);
    }
    // The current sources and (DC) capacitors: the rows after the loops.
    const int32_t N = A.RowCount();
    const int32_t m = CurrentSourceCount(u);
    for (int32_t k = 0; k < N - n; ++k) {
        const int32_t e = q.SourceElements[k];
        TElement* el = u.Elementy[e].get();
        int32_t branch = -1;
        for (int32_t b = 0; b < Count(u.Galezie); ++b)
            for (int32_t x : u.Galezie[b].Elementy)
                if (x == e) branch = b;
        TStepItem it;
        it.Branch = branch;
        const std::string name = ElementName(u, e);
        const std::string sym = ElementSymbol(u, e, ac);
        const std::string uname = "U_" + name;
        int32_t only = -1, count = 0;
        if (k < m) {
            const std::string eq = ConstraintEquation(u, a, n, k, sym, only, count);
            it.Label = name;
            it.Symbolic = eq;
            it.Numeric = ConstraintEquation(u, a, n, k, StepNumber(A[n + k][N]), only, count);
            it.Value = A[n + k][N];
            if (count == 1) {
                const Extended c = A[n + k][only].re;
                const TComplex v{A[n + k][N].re / c, A[n + k][N].im / c};
                const std::string fixes = LoopCurrentLabel(only) + " = " + (c < 0 ? "−" : "") +
                                          sym + " = " + StepNumber(v) + " A";
                it.Text = Text(TStepText::SourceFixesLoop,
                               {name, BranchWord(branch), Roman(only), fixes, uname});
                it.Loop = only;
            } else {
                std::vector<std::string> loops;
                for (int32_t l = 0; l < n; ++l)
                    if (A[n + k][l].re != 0) loops.push_back(Roman(l));
                it.Text = Text(TStepText::SourceAddsUnknown,
                               {name, BranchWord(branch), Join(loops, ", "), uname, eq});
            }
        } else {
            const std::string eq = ConstraintEquation(u, a, n, k, "0", only, count);
            it.Label = name;
            it.Symbolic = eq;
            it.Numeric = eq;
            it.Text = Text(TStepText::CapacitorOpen, {name, BranchWord(branch), uname, eq});
        }
        (void)el;
        st.Items.push_back(it);
        if (branch >= 0) st.Branches.push_back(branch);
    }
    return st;
}

// ---- 3. the equations ----

TWorkedStep EquationStep(const TUklad& u, const TAnalysis& a, const TLoopEquations& q) {
    const bool ac = a.Mode == TAnalysisMode::AC;
    const int32_t n = q.Loops;
    const int32_t N = Count(q.Unknowns);
    TWorkedStep st;
    st.Kind = TStepKind::Equations;
    st.Title = Text(TStepText::TitleEquations);
    st.Notes.push_back(std::string(Text(TStepText::SignRule)));
    if (N > n) st.Notes.push_back(std::string(Text(TStepText::SignRuleSources)));
    for (int32_t i = 0; i < N; ++i) {
        TStepItem it;
        if (i < n) {
            it.Label = LoopWord(i);
            it.Loop = i;
            st.Loops.push_back(i);
        } else {
            const int32_t e = q.SourceElements[i - n];
            const bool cap = ElementAs<TKondensator>(u.Elementy[e].get()) != nullptr;
            it.Label = Text(cap ? TStepText::EquationOfCapacitor : TStepText::EquationOfSource,
                            {ElementName(u, e)});
        }
        std::vector<std::pair<int, std::string>> left, lnum;
        for (int32_t j = 0; j < N; ++j) {
            const std::vector<TTerm>& t = q.Terms[i][j];
            if (!t.empty()) {
                int sign = 1;
                std::string c;
                if (i < n && j < n) {
                    c = Coefficient(u, t, ac, sign) + "·";
                } else {
                    sign = t[0].Count < 0 ? -1 : 1;
                    const int k = std::abs(t[0].Count);
                    c = k == 1 ? "" : std::to_string(k) + "·";
                }
                left.push_back({sign, c + UnknownSymbol(u, q, j)});
            }
            const TComplex z = q.Matrix[i][j];
            if (Zero(z)) continue;
            const bool real = StepNumber(z.im) == "0";
            const int sign = real && z.re < 0 ? -1 : 1;
            const TComplex mag = real ? TComplex{std::fabs(z.re), 0} : z;
            const std::string f = StepNumber(mag) == "1" ? "" : Factor(mag) + "·";
            lnum.push_back({sign, f + UnknownSymbol(u, q, j)});
        }
        std::vector<std::pair<int, std::string>> right;
        for (const TTerm& t : q.RhsTerms[i]) {
            const int k = std::abs(t.Count);
            right.push_back({t.Count < 0 ? -1 : 1, (k == 1 ? "" : std::to_string(k) + "·") +
                                                       ElementSymbol(u, t.Element, ac)});
        }
        it.Symbolic = SignedSum(left) + " = " + SignedSum(right);
        it.Numeric = SignedSum(lnum) + " = " + StepNumber(q.Rhs[i]);
        it.Value = q.Rhs[i];
        st.Items.push_back(it);
    }
    return st;
}

// ---- 4. the matrix ----

std::string RowName(int32_t i) {
    return (CurrentLanguage() == TLanguage::English ? "r" : "w") + std::to_string(i + 1);
}

TWorkedStep MatrixStep(const TAnalysis& a, const TLoopEquations& q) {
    TWorkedStep st;
    st.Kind = TStepKind::Matrix;
    st.Title = Text(TStepText::TitleMatrix);
    const int32_t N = Count(q.Unknowns);
    TStepItem it;
    it.Label = "Z · X = E";
    it.Text = Text(TStepText::MatrixForm, {Join(q.Unknowns, ", ")});
    it.Matrix = MatrixOf(a.Loops.A);
    st.Items.push_back(it);
    // Columns padded to their widest number, the unknowns to the longest name.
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
        row.Label = RowName(i);
        std::vector<std::string> cells;
        cells.reserve(static_cast<std::size_t>(N));
        for (int32_t j = 0; j < N; ++j) cells.push_back(pad(StepNumber(q.Matrix[i][j]), width[j]));
        std::string x = q.Unknowns[i];
        x += std::string(names - x.size(), ' ');
        row.Numeric = "[ " + Join(cells, "   ") + " ]   [ " + x + " ]   " +
                      (i == N / 2 ? "=" : " ") + "   [ " + pad(StepNumber(q.Rhs[i]), rhs) + " ]";
        row.Value = q.Rhs[i];
        if (i < q.Loops) row.Loop = i;
        st.Items.push_back(row);
    }
    return st;
}

// ---- 5. the solution ----

TWorkedStep LoopSolutionStep(const TAnalysis& a, const TLoopEquations& q, const TExactSolution& ex,
                             const TExactMatrix* exact, std::string& method) {
    TShownSystem s;
    s.Matrix = MatrixOf(a.Loops.A);
    s.Unknowns = &q.Unknowns;
    s.Solution = &q.Solution;
    s.Exact = &ex;
    s.ExactMatrix = exact;
    s.Mark = [&q](int32_t k, TStepItem& it) {
        if (k < q.Loops) it.Loop = k;
        return UnitOf(q, k);
    };
    return SolutionStep(s, method);
}

// ---- 6. branch currents ----

TWorkedStep BranchStep(const TUklad& u, const TAnalysis& a, const TExactSolution& ex) {
    TWorkedStep st;
    st.Kind = TStepKind::BranchCurrents;
    st.Title = Text(TStepText::TitleBranchCurrents);
    st.Notes.push_back(std::string(Text(TStepText::BranchCurrentsIntro)));
    const TEqSolveC& X = a.Loops.X;
    for (int32_t b = 0; b < Count(u.Galezie); ++b) {
        if (u.Galezie[b].Punkty.size() < 2) continue;
        std::vector<std::pair<int, std::string>> sym;
        std::vector<std::pair<int, TComplex>> nums;
        for (int32_t l = 0; l < Count(u.Oczka); ++l)
            for (int32_t p = 0; p < Count(u.Oczka[l]); ++p)
                if (u.Oczka[l][p] == b) {
                    const int s = a.Loops.Sign[l][p] < 0 ? -1 : 1;
                    sym.push_back({s, LoopCurrentLabel(l)});
                    nums.push_back({s, X[l]});
                }
        TStepItem it;
        it.Label = BranchCurrentSymbol(b);
        it.Branch = b;
        it.Value = a.BranchCurrents[b];
        const TExactComplex* e = ExactAt(ex, ex.Currents, b);
        it.Exact = ExactText(e);
        it.Symbolic = it.Label + " = " + SignedSum(sym);
        const bool alone = nums.size() == 1 && nums[0].first > 0;
        it.Numeric = it.Label + " = " + (alone ? std::string() : NumberSum(nums) + " = ") +
                     StepNumber(a.BranchCurrents[b]) + " A";
        it.Text = it.Label + " = " + ValueWithFraction(a.BranchCurrents[b], e, "A");
        if (sym.empty()) it.Text += " (" + std::string(Text(TStepText::BranchNoLoop)) + ")";
        st.Items.push_back(it);
        st.Branches.push_back(b);
    }
    return st;
}

// ---- 7. checks ----

std::string ResidualText(Extended r) {
    return Text(TStepText::ResidualWord, {FormatC(r, 2, TCForm::Scientific)});
}

TWorkedStep CheckStep(const TUklad& u, const TAnalysis& a, const TCircuitDetails& d) {
    const bool ac = a.Mode == TAnalysisMode::AC;
    TWorkedStep st;
    st.Kind = TStepKind::Checks;
    st.Title = Text(TStepText::TitleChecks);
    st.Notes.push_back(std::string(Text(TStepText::KclIntro)));
    // The printed sums count rounding noise as zero, as every other text does; the residuals
    // keep it.
    const TResultScale scale = ResultScale(u, a);
    const std::vector<TComplex>& I = a.BranchCurrents;
    std::map<int32_t, std::vector<std::pair<int32_t, int>>> at;  // node -> (branch, leaving?)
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
        std::vector<std::pair<int, std::string>> sym;
        std::vector<std::pair<int, TComplex>> nums;
        TComplex sum{0, 0};
        Extended size = 0;
        for (const auto& [b, s] : list) {
            sym.push_back({s, BranchCurrentSymbol(b)});
            nums.push_back({s, I[b]});
            sum = s > 0 ? CAdd(sum, I[b]) : CSub(sum, I[b]);
            size += Modulus(I[b]);
        }
        it.Residual = size > 0 ? Modulus(sum) / size : 0;
        it.Value = sum;
        it.Symbolic = SignedSum(sym) + " = 0";
        it.Numeric = NumberSum(nums) + " = " + StepNumber(Cleaned(sum, scale.I));
        it.Text = ResidualText(it.Residual);
        st.Items.push_back(it);
    }
    st.Notes.push_back(std::string(Text(TStepText::KvlIntro)));
    // EMF-like rises on every branch along its direction: the sources' E (DC: the real part)
    // and the current sources' U_J.
    std::vector<int32_t> sourceIndex(u.Elementy.size(), -1);
    for (int32_t e = 0, k = 0; e < Count(u.Elementy); ++e)
        if (ElementAs<TZrodloPr>(u.Elementy[e].get())) sourceIndex[e] = k++;
    for (int32_t l = 0; l < Count(u.Oczka); ++l) {
        TStepItem it;
        it.Label = LoopWord(l);
        it.Loop = l;
        std::vector<std::pair<int, std::string>> lsym, rsym;
        std::vector<std::pair<int, TComplex>> lnum, rnum;
        TComplex lhs{0, 0}, rhs{0, 0};
        Extended size = 0;
        for (int32_t p = 0; p < Count(u.Oczka[l]); ++p) {
            const int32_t b = u.Oczka[l][p];
            const int s = a.Loops.Sign[l][p] < 0 ? -1 : 1;
            lsym.push_back({s, "U" + StepSubscript(std::to_string(b + 1))});
            lnum.push_back({s, a.BranchVoltages[b]});
            lhs = s > 0 ? CAdd(lhs, a.BranchVoltages[b]) : CSub(lhs, a.BranchVoltages[b]);
            size += Modulus(a.BranchVoltages[b]);
            for (int32_t e : u.Galezie[b].Elementy) {
                TElement* el = u.Elementy[e].get();
                const int dir = s * (el->Kierunek < 0 ? -1 : 1);
                TComplex v;
                std::string name;
                if (const auto* z = ElementAs<TZrodlo>(el)) {
                    v = ac ? z->Wartosc : TComplex{z->Wartosc.re, 0};
                    name = ElementSymbol(u, e, ac);
                } else if (ElementAs<TZrodloPr>(el)) {
                    v = a.SourceVoltages[sourceIndex[e]];
                    name = "U_" + ElementName(u, e);
                } else {
                    continue;
                }
                rsym.push_back({dir, name});
                rnum.push_back({dir, v});
                rhs = dir > 0 ? CAdd(rhs, v) : CSub(rhs, v);
                size += Modulus(v);
            }
        }
        const TComplex diff = CSub(lhs, rhs);
        it.Residual = size > 0 ? Modulus(diff) / size : 0;
        it.Value = diff;
        it.Symbolic = SignedSum(lsym) + " = " + SignedSum(rsym);
        it.Numeric = NumberSum(lnum) + " = " + StepNumber(Cleaned(lhs, scale.U)) + ";  " +
                     NumberSum(rnum) + " = " + StepNumber(Cleaned(rhs, scale.U));
        it.Text = ResidualText(it.Residual);
        st.Items.push_back(it);
        st.Loops.push_back(l);
    }
    TStepItem bal;
    const std::string_view unit = ac ? "V·A" : "W";
    bal.Label = ac ? "S" : "P";
    bal.Residual = d.Balance.Residual;
    bal.Value = CSub(d.Balance.Delivered, d.Balance.Received);
    bal.Numeric = StepNumber(d.Balance.Delivered) + " = " + StepNumber(d.Balance.Received);
    bal.Text = Text(TStepText::BalanceLine, {ValueWithFraction(d.Balance.Delivered, nullptr, unit),
                                             ValueWithFraction(d.Balance.Received, nullptr, unit),
                                             FormatC(d.Balance.Residual, 2, TCForm::Scientific)});
    st.Items.push_back(bal);
    return st;
}

}  // namespace

std::string_view StepKindName(TStepKind kind) {
    switch (kind) {
        case TStepKind::Count:
            return "count";
        case TStepKind::Impedances:
            return "impedances";
        case TStepKind::Equations:
            return "equations";
        case TStepKind::Matrix:
            return "matrix";
        case TStepKind::Solution:
            return "solution";
        case TStepKind::BranchCurrents:
            return "branch_currents";
        case TStepKind::Checks:
            return "checks";
    }
    return "";
}

std::string ElementSymbol(const TUklad& u, int32_t e, bool ac) {
    TElement* el = u.Elementy[e].get();
    std::string s = ElementLetter(el->Kind()) + StepSubscript(Cp1250ToUtf8(el->Nazwa));
    if (ac && ElementAs<TCewka>(el)) return "jω" + s;
    if (ac && ElementAs<TKondensator>(el)) return "1/(jω" + s + ")";
    return s;
}

std::string BranchCurrentSymbol(int32_t b) {
    return "I" + StepSubscript(std::to_string(b + 1));
}

bool ShortFraction(const TExactComplex& z) {
    return Denominator(z.Re) <= kShownDenominator && Denominator(z.Im) <= kShownDenominator;
}

std::string ValueWithFraction(const TComplex& v, const TExactComplex* exact,
                              std::string_view unit) {
    const TComplexStyle style{0, true, TPrefixForm::Plain};
    std::string s = Cp1250ToUtf8(FormatComplex(v, kCNumberFormat, style));
    const bool complex = s.find(' ') != std::string::npos || (!s.empty() && s.back() == 'j');
    std::string withUnit;
    if (complex) {
        withUnit = "(" + s + ") " + std::string(unit);
    } else {
        // "169.014m" → "169.014 mA".
        std::size_t cut = s.size();
        while (cut > 0 && !(s[cut - 1] >= '0' && s[cut - 1] <= '9')) --cut;
        withUnit = s.substr(0, cut) + " " + s.substr(cut) + std::string(unit);
    }
    if (!exact || !ShortFraction(*exact)) return withUnit;
    const std::string f = FractionDisplay(*exact);
    if (Sign(exact->Im) == 0 && Denominator(exact->Re) == 1) return f + " " + std::string(unit);
    const bool both = Sign(exact->Re) != 0 && Sign(exact->Im) != 0;
    return (both ? "(" + f + ")" : f) + " " + std::string(unit) + " ≈ " + withUnit;
}

TComplex SmallDeterminant(const std::vector<std::vector<TComplex>>& M, int32_t N) {
    if (N == 0) return {1, 0};
    if (N == 1) return M[0][0];
    if (N == 2) return CSub(CMul(M[0][0], M[1][1]), CMul(M[0][1], M[1][0]));
    TComplex d{0, 0};
    for (int32_t c = 0; c < N; ++c) {
        std::vector<std::vector<TComplex>> minor;
        for (int32_t i = 1; i < N; ++i) {
            std::vector<TComplex> row;
            for (int32_t j = 0; j < N; ++j)
                if (j != c) row.push_back(M[i][j]);
            minor.push_back(std::move(row));
        }
        const TComplex t = CMul(M[0][c], SmallDeterminant(minor, N - 1));
        d = c % 2 == 0 ? CAdd(d, t) : CSub(d, t);
    }
    return d;
}

TWorkedStep SolutionStep(const TShownSystem& s, std::string& method) {
    const std::vector<std::string>& unknowns = *s.Unknowns;
    const std::vector<TComplex>& solution = *s.Solution;
    const TExactMatrix* exact = s.ExactMatrix;
    auto factor = [&s](const TComplex& z) {
        const std::string t = Factor(z);
        return s.BracketNegatives && t[0] == '-' ? "(" + t + ")" : t;
    };
    TWorkedStep st;
    st.Kind = TStepKind::Solution;
    st.Title = Text(TStepText::TitleSolution);
    const int32_t N = Count(unknowns);
    const std::vector<std::vector<TComplex>>& M = s.Matrix;
    auto result = [&](int32_t k, std::string symbolic, std::string numeric) {
        TStepItem it;
        it.Label = unknowns[k];
        it.Symbolic = std::move(symbolic);
        it.Numeric = std::move(numeric);
        it.Value = solution[k];
        const TExactComplex* e = s.Exact ? ExactAt(*s.Exact, s.Exact->X, k) : nullptr;
        it.Exact = ExactText(e);
        const std::string_view unit = s.Mark(k, it);
        it.Text = unknowns[k] + " = " + ValueWithFraction(solution[k], e, unit);
        return it;
    };
    if (N <= kCramerMax) {
        method = "cramer";
        st.Notes.push_back(std::string(Text(TStepText::CramerIntro)));
        const TComplex d = SmallDeterminant(M, N);
        TStepItem det;
        det.Label = "Δ";
        det.Numeric = "Δ = " + StepNumber(d);
        det.Value = d;
        if (exact) det.Exact = FractionDisplay(ExactDeterminant(*exact));
        det.Matrix = M;
        st.Items.push_back(det);
        std::vector<TComplex> dk;
        for (int32_t k = 0; k < N; ++k) {
            std::vector<std::vector<TComplex>> Mk = M;
            for (int32_t i = 0; i < N; ++i) Mk[i][k] = M[i][N];
            TStepItem it;
            it.Label = "Δ" + StepSubscript(std::to_string(k + 1));
            dk.push_back(SmallDeterminant(Mk, N));
            it.Numeric = it.Label + " = " + StepNumber(dk.back());
            it.Value = dk.back();
            if (exact) {
                TExactMatrix E = *exact;
                for (int32_t i = 0; i < N; ++i) E[i][k] = (*exact)[i][N];
                it.Exact = FractionDisplay(ExactDeterminant(E));
            }
            it.Matrix = Mk;
            st.Items.push_back(it);
        }
        for (int32_t k = 0; k < N; ++k) {
            const std::string dl = "Δ" + StepSubscript(std::to_string(k + 1));
            st.Items.push_back(result(k, unknowns[k] + " = " + dl + " / Δ",
                                      unknowns[k] + " = " + factor(dk[k]) + " / " + factor(d) +
                                          " = " + StepNumber(solution[k])));
        }
    } else if (N <= kGaussMax) {
        method = "gauss";
        st.Notes.push_back(std::string(Text(TStepText::GaussIntro)));
        std::vector<std::vector<TComplex>> W = M;
        for (int32_t k = 0; k < N; ++k) {
            int32_t p = k;
            for (int32_t i = k + 1; i < N; ++i)
                if (Modulus(W[i][k]) > Modulus(W[p][k])) p = i;
            if (p != k) {
                std::swap(W[p], W[k]);
                TStepItem sw;
                sw.Symbolic =
                    Text(TStepText::GaussSwap, {std::to_string(k + 1), std::to_string(p + 1)});
                sw.Matrix = W;
                st.Items.push_back(sw);
            }
            if (Modulus(W[k][k]) == 0) continue;
            bool any = false;
            for (int32_t i = k + 1; i < N; ++i) {
                if (Modulus(W[i][k]) == 0) continue;
                const TComplex f = CDiv(W[i][k], W[k][k]);
                for (int32_t j = k; j <= N; ++j) W[i][j] = CSub(W[i][j], CMul(f, W[k][j]));
                W[i][k] = {0, 0};
                TStepItem el;
                el.Symbolic = Text(TStepText::GaussEliminate,
                                   {std::to_string(i + 1), std::to_string(k + 1), StepNumber(f)});
                el.Value = f;
                st.Items.push_back(el);
                any = true;
            }
            if (any) st.Items.back().Matrix = W;
        }
        TStepItem back;
        back.Text = std::string(Text(TStepText::GaussBack));
        st.Items.push_back(back);
        for (int32_t k = N - 1; k >= 0; --k) {
            std::vector<std::pair<int, std::string>> rest;
            for (int32_t j = k + 1; j < N; ++j)
                if (!Zero(W[k][j])) {
                    // A real coefficient's sign goes in front: "− 88.7·I_IV", not "+ -88.7·I_IV".
                    const bool negative = StepNumber(W[k][j].im) == "0" && W[k][j].re < 0;
                    const TComplex c = negative ? TComplex{-W[k][j].re, 0} : W[k][j];
                    rest.push_back({negative ? -1 : 1, factor(c) + "·" + unknowns[j]});
                }
            std::string top = factor(W[k][N]);
            if (!rest.empty()) top = "(" + top.append(" − (").append(SignedSum(rest)) + "))";
            st.Items.push_back(result(k, unknowns[k] + " = " + top + " / " + factor(W[k][k]),
                                      unknowns[k] + " = " + StepNumber(solution[k])));
        }
    } else {
        method = "direct";
        st.Notes.push_back(Text(TStepText::DirectIntro, {std::to_string(N)}));
        for (int32_t k = 0; k < N; ++k)
            st.Items.push_back(result(k, "", unknowns[k] + " = " + StepNumber(solution[k])));
    }
    if (s.Exact)
        st.Notes.push_back(s.Exact->Solved ? std::string(Text(TStepText::ExactNote))
                                           : s.Exact->Note);
    return st;
}

TWorkedSolution WorkSolution(const TUklad& u, const TAnalysis& a) {
    const TCircuitDetails d = ComputeDetails(u, a);  // checks that a belongs to u
    TWorkedSolution w;
    w.Ac = a.Mode == TAnalysisMode::AC;
    w.Omega = a.Omega;
    w.Unknowns = d.Equations.Unknowns;
    w.Exact = SolveExact(u, a);
    std::optional<TExactMatrix> exact;
    if (w.Exact.Solved) exact = ExactLoopMatrix(u, a);
    const TExactMatrix* em = exact ? &*exact : nullptr;
    w.Steps.push_back(CountStep(u));
    w.Steps.push_back(ImpedanceStep(u, a, d.Equations, em));
    w.Steps.push_back(EquationStep(u, a, d.Equations));
    w.Steps.push_back(MatrixStep(a, d.Equations));
    w.Steps.push_back(LoopSolutionStep(a, d.Equations, w.Exact, em, w.Method));
    w.Steps.push_back(BranchStep(u, a, w.Exact));
    w.Steps.push_back(CheckStep(u, a, d));
    return w;
}
