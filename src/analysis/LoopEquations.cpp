#include "analysis/LoopEquations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "analysis/AnalysisTexts.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/ExtendedBits.h"

namespace {

int32_t Count(const auto& v) {
    return static_cast<int32_t>(v.size());
}

TElement* ElementAt(const TUklad& u, int32_t e) {
    return u.Elementy[e].get();
}

TEqMatrix SignTable(const TUklad& u) {
    std::vector<std::size_t> lengths;
    lengths.reserve(u.Oczka.size());
    for (const TWsk& loop : u.Oczka) lengths.push_back(loop.size());
    return TEqMatrix(lengths);
}

std::string LoopName(int32_t l) {
    return Text(TAnalysisText::LoopName, {std::to_string(l + 1)});
}

// For each loop, the loops that share a branch with it (itself among them when it lists any
// branch), ascending: the pairs whose loop-matrix entry is not structurally zero. Found
// through a table of the loops through each branch, so that forming the equations costs in
// proportion to the entries, not to the square of the loops.
std::vector<std::vector<int32_t>> SharingLoops(const TUklad& u) {
    std::vector<std::vector<int32_t>> through(u.Galezie.size());
    for (int32_t l = 0; l < Count(u.Oczka); ++l)
        for (int32_t b : u.Oczka[l])
            if (through[b].empty() || through[b].back() != l) through[b].push_back(l);
    std::vector<std::vector<int32_t>> sharing(u.Oczka.size());
    std::vector<int32_t> seen(u.Oczka.size(), -1);
    for (int32_t i = 0; i < Count(u.Oczka); ++i) {
        for (int32_t b : u.Oczka[i])
            for (int32_t j : through[b])
                if (seen[j] != i) {
                    seen[j] = i;
                    sharing[i].push_back(j);
                }
        std::sort(sharing[i].begin(), sharing[i].end());
    }
    return sharing;
}

// The element of every unknown after the loop currents: the current sources, then (in DC) the
// capacitors, each group in element order.
std::vector<int32_t> ExtraUnknownElements(const TUklad& u, bool capacitors) {
    std::vector<int32_t> v;
    for (int32_t e = 0; e < Count(u.Elementy); ++e)
        if (ElementAs<TZrodloPr>(ElementAt(u, e))) v.push_back(e);
    if (capacitors)
        for (int32_t e = 0; e < Count(u.Elementy); ++e)
            if (ElementAs<TKondensator>(ElementAt(u, e))) v.push_back(e);
    return v;
}

// The branch that holds element e (-1 when none does).
int32_t BranchOf(const TUklad& u, int32_t e) {
    for (int32_t b = 0; b < Count(u.Galezie); ++b)
        for (int32_t x : u.Galezie[b].Elementy)
            if (x == e) return b;
    return -1;
}

Extended Magnitude(const TComplex& v) {
    return std::fmax(std::fabs(v.re), std::fabs(v.im));
}
bool IsZero(Extended v) {
    return v == 0;
}
bool IsZero(const TComplex& v) {
    return v.re == 0 && v.im == 0;
}
bool Same(Extended a, Extended b) {
    return a == b;
}
bool Same(const TComplex& a, const TComplex& b) {
    return a.re == b.re && a.im == b.im;
}
Extended Negated(Extended v) {
    return -v;
}
TComplex Negated(const TComplex& v) {
    return {-v.re, -v.im};
}

// The element whose value is largest in magnitude among those that enter the loop equations:
// the one to blame when forming them overflows.
std::string LargestValueElement(const TUklad& u, bool ac) {
    int32_t best = -1;
    Extended m = -1;
    for (int32_t e = 0; e < Count(u.Elementy); ++e) {
        TElement* el = ElementAt(u, e);
        Extended v = -1;
        if (const auto* r = ElementAs<TRezystor>(el)) v = std::fabs(r->Wartosc);
        if (const auto* z = ElementAs<TZrodlo>(el)) v = Magnitude(z->Wartosc);
        if (const auto* j = ElementAs<TZrodloPr>(el)) v = Magnitude(j->Wartosc);
        if (ac)
            if (const auto* l = ElementAs<TCewka>(el)) v = std::fabs(l->Wartosc);
        if (v > m) {
            m = v;
            best = e;
        }
    }
    return best < 0 ? std::string(Text(TAnalysisText::AnElement)) : ElementName(u, best);
}

// A fault raised by element e's contribution (z the branch impedance with it): the error names
// the element.
void CheckElementFault(const TUklad& u, int32_t e, TAnalysisText reason, const TComplex& z) {
    NoteFpuResult(z.re);
    NoteFpuResult(z.im);
    if (RaisedFpuErrors() == 0) return;
    CheckFpuErrors(Text(reason, {ElementName(u, e)}));
}

void NoteFpuResults(const TEqMatrix& A) {
    for (int32_t r = 0; r < A.RowCount(); ++r)
        for (int32_t c = 0; c < A.RowLength(r); ++c) NoteFpuResult(A[r][c]);
}
void NoteFpuResults(const TEqMatrixC& A) {
    for (int32_t r = 0; r < A.RowCount(); ++r)
        for (int32_t c = 0; c < A.RowLength(r); ++c) {
            NoteFpuResult(A[r][c].re);
            NoteFpuResult(A[r][c].im);
        }
}
void NoteFpuResults(const std::vector<Extended>& v) {
    for (Extended x : v) NoteFpuResult(x);
}
void NoteFpuResults(const std::vector<TComplex>& v) {
    for (const TComplex& z : v) {
        NoteFpuResult(z.re);
        NoteFpuResult(z.im);
    }
}

// A fault while the equations A were formed is an element value too large for them.
template <class T>
void CheckFormedEquations(const TUklad& u, bool ac, const TEqRows<T>& A) {
    NoteFpuResults(A);
    const int raised = RaisedFpuErrors();
    if (raised == 0) return;
    ThrowFpuError(raised, Text(TAnalysisText::ValueTooLarge, {LargestValueElement(u, ac)}));
}

TSolveReport Solve(const TEqMatrix& A, TEqSolve& X, TLuKeptC*) {
    return LuSolve(A, X);
}
TSolveReport Solve(const TEqMatrixC& A, TEqSolveC& X, TLuKeptC* kept) {
    return kept ? LuSolveC(A, X, *kept) : LuSolveC(A, X);
}

std::string NameList(const TUklad& u, const std::vector<int32_t>& elements) {
    std::string s;
    for (int32_t e : elements) s += (s.empty() ? "" : ", ") + ElementName(u, e);
    return s;
}

// The rows of the unknowns after the n loop currents (the current sources' and the capacitors',
// numbered from 0 among them) in the loop columns, that is the branch-current combinations they
// fix, and the span of those taken so far, by elimination that carries every reduced row's
// combination of the original rows along.
class TConstraintRows {
public:
    TConstraintRows(const TEqMatrix& A, int32_t n) : A_(A), n_(n), p_(A.RowCount() - n) {}

    int32_t Count() const { return p_; }
    std::vector<Extended> Row(int32_t k) const { return {A_[n_ + k], A_[n_ + k] + n_}; }
    Extended Rhs(int32_t k) const { return A_[n_ + k][A_.RowCount()]; }

    // Takes off v (n entries, loop columns) what the rows taken so far hold of it; `by` (when
    // given) gets the combination of the original rows taken off. True when nothing is left:
    // v was Σ by·rows, and the right sides fix its value, which `value` gets.
    bool Reduce(std::vector<Extended>& v, Extended& value, std::vector<Extended>* by) const {
        Extended size = 0;
        for (Extended x : v) size = std::fmax(size, std::fabs(x));
        value = 0;
        if (by) by->assign(static_cast<std::size_t>(p_), 0);
        for (const TReduced& b : basis_) {
            const Extended f = v[b.Pivot] / b.Row[b.Pivot];
            if (f == 0) continue;
            for (int32_t c = 0; c < n_; ++c) v[c] -= f * b.Row[c];
            value += f * b.Value;
            if (by)
                for (int32_t j = 0; j < p_; ++j) (*by)[j] += f * b.Combination[j];
        }
        Extended rest = 0;
        for (Extended x : v) rest = std::fmax(rest, std::fabs(x));
        return !(rest > kTol * size);
    }

    // Takes row k, reduced by Reduce with `by`, into the span.
    void Take(int32_t k, std::vector<Extended> reduced, std::vector<Extended> by) {
        for (Extended& x : by) x = -x;
        by[k] += 1;
        Extended value = 0;
        for (int32_t j = 0; j < p_; ++j) value += by[j] * Rhs(j);
        int32_t pivot = 0;
        for (int32_t c = 1; c < n_; ++c)
            if (std::fabs(reduced[c]) > std::fabs(reduced[pivot])) pivot = c;
        basis_.push_back({std::move(reduced), std::move(by), value, pivot});
    }

    // Whether row v (loop columns) is a combination of the rows taken, and its value then.
    bool Fixed(std::vector<Extended> v, Extended& value) const { return Reduce(v, value, nullptr); }

private:
    // The entries are small whole numbers (sums of loop signs): a tolerance far above rounding.
    static constexpr Extended kTol = 1e-9L;
    struct TReduced {
        std::vector<Extended> Row, Combination;
        Extended Value;  // Σ Combination·rhs
        int32_t Pivot;
    };
    const TEqMatrix& A_;
    int32_t n_, p_;
    std::vector<TReduced> basis_;
};

// A set of those rows that are linearly dependent, each with a non-zero share in the
// dependency, and whether their right sides obey the same dependency (when not, no solution
// exists at all).
struct TDependentRows {
    std::vector<int32_t> Rows;
    bool Consistent = true;
};

// Takes the rows in order into the span; the first that is a combination of the earlier ones
// gives, with those it combines, a smallest dependent set. A dependency that `wanted` rejects is
// set aside and the search goes on; a row of zeros (in no loop) is left out.
template <class Wanted>
bool FindDependentRows(TConstraintRows& rows, Wanted wanted, TDependentRows& found) {
    for (int32_t k = 0; k < rows.Count(); ++k) {
        std::vector<Extended> row = rows.Row(k);
        if (std::all_of(row.begin(), row.end(), [](Extended x) { return x == 0; })) continue;
        std::vector<Extended> by;
        Extended value = 0;
        if (!rows.Reduce(row, value, &by)) {
            rows.Take(k, std::move(row), std::move(by));
            continue;
        }
        TDependentRows d;
        Extended scale = std::fabs(rows.Rhs(k));
        for (int32_t j = 0; j < k; ++j) {
            if (!(std::fabs(by[j]) > 1e-9L)) continue;
            d.Rows.push_back(j);
            scale += std::fabs(by[j] * rows.Rhs(j));
        }
        d.Rows.push_back(k);
        d.Consistent = !(std::fabs(rows.Rhs(k) - value) > 1e-9L * scale);
        if (!wanted(d)) continue;
        found = std::move(d);
        return true;
    }
    return false;
}

// The span of all the rows of the unknowns after the loop currents of a solved system (whose
// rows are independent).
TConstraintRows ConstraintSpan(const TEqMatrix& A, int32_t n) {
    TConstraintRows rows(A, n);
    TDependentRows none;
    (void)FindDependentRows(
        rows, [](const TDependentRows&) { return false; }, none);
    return rows;
}

// Capacitors whose voltages the equations cannot fix, or a current that a capacitor would have
// to carry: refused with their names and what to change. extra[k] is the element of unknown
// n + k, the first m of them current sources.
void RefuseCapacitors(const TUklad& u, const std::vector<int32_t>& extra, int32_t m,
                      const TDependentRows& d) {
    std::vector<int32_t> capacitors, sources;
    for (int32_t k : d.Rows) (k < m ? sources : capacitors).push_back(extra[k]);
    if (d.Rows.size() == 2 && capacitors.size() == 2)
        throw ECircuitError(Text(TAnalysisText::CapacitorsInSeries,
                                 {ElementName(u, capacitors[0]), ElementName(u, capacitors[1])}));
    if (d.Rows.size() == 2)
        throw ECircuitError(Text(d.Consistent ? TAnalysisText::SourceInSeriesWithCapacitor
                                              : TAnalysisText::SourceThroughCapacitor,
                                 {ElementName(u, sources[0]), ElementName(u, capacitors[0])}));
    capacitors.insert(capacitors.end(), sources.begin(), sources.end());
    throw ECircuitError(
        Text(d.Consistent ? TAnalysisText::CapacitorsCutOff : TAnalysisText::NoDcSteadyState,
             {NameList(u, capacitors)}));
}

// Refusals that the structure of the equations shows exactly, each with what to change; then
// the solve, whose vanished pivot or residual refuses the rest. The unknowns after the n loop
// currents are those of the m current sources, then in DC those of the capacitors.
template <class T>
void SolveEquations(const TUklad& u, const TEqRows<T>& A, int32_t n, int32_t m, bool ac,
                    std::vector<T>& X, TLuKeptC* kept = nullptr) {
    const int32_t N = A.RowCount();
    const std::vector<int32_t> extra = ExtraUnknownElements(u, N - n > m);
    const std::string_view impedance =
        Text(ac ? TAnalysisText::ImpedanceWord : TAnalysisText::ResistanceWord);
    for (int32_t i = 0; i < n; ++i) {
        // The diagonal first: a loop's own impedance is all but never zero, and the row need
        // not be walked up to it.
        bool empty = IsZero(A[i][i]);
        for (int32_t c = 0; c < N && empty; ++c) empty = IsZero(A[i][c]);
        if (!empty) continue;
        if (!IsZero(A[i][N]))
            throw ECircuitError(Text(TAnalysisText::LoopShortedSource, {LoopName(i), impedance}));
        throw ECircuitError(Text(TAnalysisText::LoopCurrentUndetermined, {LoopName(i), impedance}));
    }
    // Current-source and capacitor rows: which loops pass each, and how.
    for (int32_t k = 0; k < N - n; ++k) {
        const T* row = A[n + k];
        int32_t first = -1;
        for (int32_t c = 0; c < n && first < 0; ++c)
            if (!IsZero(row[c])) first = c;
        const int32_t e = extra[k];
        if (first < 0)
            throw ECircuitError(
                Text(k < m ? TAnalysisText::SourceInNoLoop : TAnalysisText::CapacitorInNoLoop,
                     {ElementName(u, e), std::to_string(BranchOf(u, e) + 1)}));
        if (k >= m) continue;
        // A source whose row is ± that of an earlier one fixes the same current.
        for (int32_t k2 = 0; k2 < k; ++k2) {
            const T* row2 = A[n + k2];
            if (IsZero(row2[first])) continue;
            const bool flip = !Same(row2[first], row[first]);
            bool same = true;
            for (int32_t c = 0; c < n && same; ++c)
                same = Same(flip ? Negated(row2[c]) : row2[c], row[c]);
            if (!same) continue;
            const std::string first = ElementName(u, extra[k2]);
            const std::string second = ElementName(u, e);
            const T j2 = flip ? Negated(row2[N]) : row2[N];
            if (!Same(j2, row[N]))
                throw ECircuitError(Text(TAnalysisText::SourcesConflict, {first, second}));
            throw ECircuitError(Text(TAnalysisText::SourcesSameCurrent, {first, second}));
        }
    }
    // Capacitors in series, or cutting a part of the circuit off: their rows depend on each other
    // (with current sources' rows, perhaps), which the solve would only see as a vanished pivot.
    if constexpr (std::is_same_v<T, Extended>) {
        TConstraintRows rows(A, n);
        TDependentRows d;
        auto withCapacitor = [m](const TDependentRows& r) { return r.Rows.back() >= m; };
        if (N - n > m && FindDependentRows(rows, withCapacitor, d))
            RefuseCapacitors(u, extra, m, d);
    }
    const TSolveReport r = Solve(A, X, kept);
    if (r.SingularColumn >= 0 && r.SingularColumn < n)
        throw ECircuitError(Text(TAnalysisText::LoopNotIndependent, {LoopName(r.SingularColumn)}));
    if (r.SingularColumn >= 0)
        throw ECircuitError(Text(r.SingularColumn - n < m
                                     ? TAnalysisText::SourceVoltageUndetermined
                                     : TAnalysisText::CapacitorVoltageUndetermined,
                                 {ElementName(u, extra[r.SingularColumn - n])}));
    NoteFpuResults(X);
    CheckFpuErrors(std::string(Text(TAnalysisText::ResultsOutOfRange)));
    if (!(r.Residual <= kMaxResidual)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1Le", r.Residual);
        throw ECircuitError(Text(TAnalysisText::IllConditioned, {text}));
    }
}

}  // namespace

std::string ElementName(const TUklad& u, int32_t e) {
    TElement* el = ElementAt(u, e);
    if (!el->Nazwa.empty()) return Cp1250ToUtf8(ElementLetter(el->Kind()) + el->Nazwa);
    // "element" is the word in both languages.
    return std::string(ElementLetter(el->Kind())) + " (element " + std::to_string(e + 1) + ")";
}

void CheckCircuitForAnalysis(const TUklad& u) {
    if (u.Oczka.empty()) throw ECircuitError(std::string(Text(TAnalysisText::NoLoops)));
    // Bounds well above the full board (an 11 x 8 mesh has 70 loops) that still solve in a
    // fraction of a second: the dense solve takes N³ steps and AddLoopPair compares every pair
    // of loop entries. A hostile file thus ends in a message, not in minutes of arithmetic.
    const int64_t unknowns = static_cast<int64_t>(u.Oczka.size()) + CurrentSourceCount(u);
    if (unknowns > kMaxUnknowns)
        throw ECircuitError(Text(TAnalysisText::TooManyUnknowns,
                                 {std::to_string(unknowns), std::to_string(kMaxUnknowns)}));
    int64_t entries = 0;
    for (const TWsk& loop : u.Oczka) entries += static_cast<int64_t>(loop.size());
    if (entries > kMaxLoopEntries)
        throw ECircuitError(Text(TAnalysisText::TooManyLoopEntries,
                                 {std::to_string(entries), std::to_string(kMaxLoopEntries)}));
    const int32_t branches = Count(u.Galezie);
    for (int32_t l = 0; l < Count(u.Oczka); ++l) {
        const TWsk& loop = u.Oczka[l];
        // The name only for a message: formed for every loop, it costs more than the checks.
        if (loop.empty()) throw ECircuitError(Text(TAnalysisText::LoopEmpty, {LoopName(l)}));
        for (int32_t b : loop) {
            if (b < 0 || b >= branches)
                throw ECircuitError(
                    Text(TAnalysisText::LoopStaleBranch,
                         {LoopName(l), std::to_string(static_cast<int64_t>(b) + 1)}));
            if (u.Galezie[b].Punkty.empty())
                throw ECircuitError(Text(TAnalysisText::LoopBranchWithoutPoints,
                                         {LoopName(l), std::to_string(b + 1)}));
        }
    }
    // The file reader guarantees this; a circuit built any other way is checked here as well,
    // because every branch's elements are read.
    const int32_t elements = Count(u.Elementy);
    for (int32_t b = 0; b < branches; ++b)
        for (int32_t e : u.Galezie[b].Elementy)
            if (e < 0 || e >= elements)
                throw ECircuitError(
                    Text(TAnalysisText::BranchStaleElement,
                         {std::to_string(b + 1), std::to_string(static_cast<int64_t>(e) + 1)}));
    for (int32_t e = 0; e < elements; ++e) {
        TElement* el = ElementAt(u, e);
        bool finite = true;
        if (const auto* r = ElementAs<TRezystor>(el)) finite = std::isfinite(r->Wartosc);
        if (const auto* c = ElementAs<TKondensator>(el)) finite = std::isfinite(c->Wartosc);
        if (const auto* l = ElementAs<TCewka>(el)) finite = std::isfinite(l->Wartosc);
        if (const auto* z = ElementAs<TZrodlo>(el))
            finite = std::isfinite(z->Wartosc.re) && std::isfinite(z->Wartosc.im);
        if (const auto* j = ElementAs<TZrodloPr>(el))
            finite = std::isfinite(j->Wartosc.re) && std::isfinite(j->Wartosc.im);
        if (!finite) throw ECircuitError(Text(TAnalysisText::ValueNotANumber, {ElementName(u, e)}));
    }
}

void OrientLoops(const TUklad& u, TEqMatrix& sign) {
    for (int32_t l = 0; l < Count(u.Oczka); ++l) {
        const TWsk& loop = u.Oczka[l];
        const int32_t len = Count(loop);
        Extended* row = sign[l];
        int32_t node = u.Galezie[loop[0]].Punkty.front();
        int32_t matched = 0;
        int32_t p = -1;
        // Ends after len matches: the branch matched last always touches the current node.
        while (matched < len) {
            ++p;
            if (p >= len) p = 0;
            const TWsk& pts = u.Galezie[loop[p]].Punkty;
            const int32_t f = pts.front();
            const int32_t t = pts.back();
            if (f == node) {
                row[p] = 1.0L;
                node = t;
                ++matched;
            } else if (t == node) {
                row[p] = -1.0L;
                node = f;
                ++matched;
            }
        }
    }
}

int32_t CurrentSourceIndex(const TUklad& u, int32_t e) {
    int32_t k = 0;
    for (int32_t i = 0; i < e && i < Count(u.Elementy); ++i)
        if (ElementAs<TZrodloPr>(ElementAt(u, i))) ++k;
    return k;
}

int32_t CurrentSourceCount(const TUklad& u) {
    return CurrentSourceIndex(u, Count(u.Elementy));
}

int32_t CapacitorIndex(const TUklad& u, int32_t e) {
    int32_t k = 0;
    for (int32_t i = 0; i < e && i < Count(u.Elementy); ++i)
        if (ElementAs<TKondensator>(ElementAt(u, i))) ++k;
    return k;
}

int32_t CapacitorCount(const TUklad& u) {
    return CapacitorIndex(u, Count(u.Elementy));
}

bool BranchHoldsCapacitor(const TUklad& u, int32_t b) {
    for (int32_t e : u.Galezie[b].Elementy)
        if (ElementAs<TKondensator>(ElementAt(u, e))) return true;
    return false;
}

std::vector<int32_t> DcDroppedImaginaryParts(const TUklad& u) {
    std::vector<bool> placed(u.Elementy.size());
    for (const TGalaz& g : u.Galezie)
        for (int32_t e : g.Elementy)
            if (e >= 0 && e < Count(u.Elementy)) placed[e] = true;
    std::vector<int32_t> cut;
    for (int32_t e = 0; e < Count(u.Elementy); ++e) {
        TElement* el = ElementAt(u, e);
        if (!placed[e] || !el || !KindInfo(el->Kind()).HasDirection) continue;
        if (ElementValue(*el).im != 0) cut.push_back(e);
    }
    return cut;
}

std::string DcDroppedImaginaryPartText(const TUklad& u, int32_t e) {
    return Text(TAnalysisText::DcImaginaryPartDropped, {ElementName(u, e)});
}

std::string DcDroppedImaginaryPartsMessage(const TUklad& u, const std::vector<int32_t>& cut) {
    if (cut.size() == 1) return DcDroppedImaginaryPartText(u, cut[0]);
    if (cut.empty()) return {};
    return Text(TAnalysisText::DcImaginaryPartsDropped, {NameList(u, cut)});
}

Extended BranchResistance(const TUklad& u, int32_t b) {
    Extended r = 0;
    for (int32_t e : u.Galezie[b].Elementy)
        if (const TRezystor* res = ElementAs<TRezystor>(ElementAt(u, e))) r = r + res->Wartosc;
    return r;
}

void AddLoopPair(const TUklad& u, const TEqMatrix& sign, int32_t n, TEqMatrix& A, int32_t i,
                 int32_t j) {
    const int32_t N = A.RowCount();
    const TWsk& li = u.Oczka[i];
    const TWsk& lj = u.Oczka[j];
    for (int32_t p = 0; p < Count(li); ++p)
        for (int32_t q = 0; q < Count(lj); ++q) {
            if (li[p] != lj[q]) continue;
            const TGalaz& g = u.Galezie[li[p]];
            const Extended sp = sign[i][p];
            const Extended sq = sign[j][q];
            if (i == j)
                for (int32_t e : g.Elementy) {
                    TElement* el = ElementAt(u, e);
                    const Extended d = el ? el->Kierunek : 0;
                    if (const TZrodlo* z = ElementAs<TZrodlo>(el)) {
                        A[i][N] = z->Wartosc.re * sq * d + A[i][N];
                    } else if (const TZrodloPr* zp = ElementAs<TZrodloPr>(el)) {
                        const int32_t k = CurrentSourceIndex(u, e);
                        A[i][n + k] = -sq * d + A[i][n + k];
                        A[n + k][i] = -A[i][n + k];
                        A[n + k][N] = zp->Wartosc.re;
                    } else if (ElementAs<TKondensator>(el)) {
                        const int32_t k = n + CurrentSourceCount(u) + CapacitorIndex(u, e);
                        A[i][k] = sq + A[i][k];
                        A[k][i] = A[i][k];
                    }
                }
            for (int32_t e : g.Elementy)
                if (const TRezystor* r = ElementAs<TRezystor>(ElementAt(u, e)))
                    A[i][j] = r->Wartosc * sp * sq + A[i][j];
        }
}

// The sources on branch g of loop i (travelled with sign sq), as AddLoopPair adds them for i = j.
static void AddLoopSources(const TUklad& u, Extended sq, int32_t n, TEqMatrixC& A, int32_t i,
                           int32_t g) {
    const int32_t N = A.RowCount();
    for (int32_t e : u.Galezie[g].Elementy) {
        TElement* el = ElementAt(u, e);
        const Extended d = el ? el->Kierunek : 0;
        if (const TZrodlo* z = ElementAs<TZrodlo>(el)) {
            A[i][N] = CAdd(A[i][N], CMul(CMul(z->Wartosc, Cmplx(sq, 0)), Cmplx(d, 0)));
        } else if (const TZrodloPr* zp = ElementAs<TZrodloPr>(el)) {
            const int32_t k = CurrentSourceIndex(u, e);
            A[i][n + k] = CAdd(A[i][n + k], Cmplx(-sq * d, 0));
            A[n + k][i] = CSub(Cmplx(0, 0), A[i][n + k]);
            A[n + k][N] = zp->Wartosc;
        }
    }
}

void AddLoopPair(const TUklad& u, const std::vector<TComplex>& Z, const TEqMatrixE& sign, int32_t n,
                 TEqMatrixC& A, int32_t i, int32_t j) {
    const TWsk& li = u.Oczka[i];
    const TWsk& lj = u.Oczka[j];
    for (int32_t p = 0; p < Count(li); ++p)
        for (int32_t q = 0; q < Count(lj); ++q) {
            const int32_t gi = li[p];
            if (gi != lj[q]) continue;
            const Extended sp = sign[i][p];
            const Extended sq = sign[j][q];
            if (i == j) AddLoopSources(u, sq, n, A, i, gi);
            A[i][j] = CAdd(A[i][j], CMul(Z[gi], Cmplx(sp * sq, 0)));
        }
}

TLoopSystemDC SolveLoopSystemDC(const TUklad& u) {
    CheckCircuitForAnalysis(u);
    ClearFpuErrors();
    const int32_t n = Count(u.Oczka);
    const int32_t m = CurrentSourceCount(u);
    const int32_t N = n + m + CapacitorCount(u);
    if (N > kMaxUnknowns)
        throw ECircuitError(Text(TAnalysisText::TooManyUnknownsDc,
                                 {std::to_string(N), std::to_string(kMaxUnknowns)}));
    TLoopSystemDC s{SignTable(u), TEqMatrix(N, N + 1), {}};
    OrientLoops(u, s.Sign);
    // The pairs that share no branch add nothing: only the others are visited, in the same
    // order.
    const std::vector<std::vector<int32_t>> sharing = SharingLoops(u);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j : sharing[i]) AddLoopPair(u, s.Sign, n, s.A, i, j);
    CheckFormedEquations(u, false, s.A);
    SolveEquations(u, s.A, n, m, false, s.X);
    // A loop current that the current sources' and capacitors' rows fix on their own is their
    // value, not the solve's rounding of it: a loop through a capacitor alone carries exactly
    // nothing.
    if (N > n) {
        const TConstraintRows rows = ConstraintSpan(s.A, n);
        for (int32_t l = 0; l < n; ++l) {
            std::vector<Extended> unit(static_cast<std::size_t>(n), 0);
            unit[l] = 1;
            Extended value = 0;
            if (rows.Fixed(std::move(unit), value)) s.X[l] = value;
        }
    }
    return s;
}

std::vector<Extended> BranchCurrentsDC(const TUklad& u, const TLoopSystemDC& s) {
    const int32_t n = Count(u.Oczka);
    const int32_t branches = Count(u.Galezie);
    std::vector<Extended> current(branches, 0);
    for (int32_t l = 0; l < n; ++l)
        for (int32_t p = 0; p < Count(u.Oczka[l]); ++p) {
            const int32_t b = u.Oczka[l][p];
            current[b] = s.X[l] * s.Sign[l][p] + current[b];
        }
    if (s.A.RowCount() == n) return current;
    // A branch current that the rows fix on their own: a capacitor's branch, or one in series
    // with it or with a current source.
    std::vector<std::vector<std::pair<int32_t, Extended>>> through(branches);
    for (int32_t l = 0; l < n; ++l)
        for (int32_t p = 0; p < Count(u.Oczka[l]); ++p)
            through[u.Oczka[l][p]].emplace_back(l, s.Sign[l][p]);
    const TConstraintRows rows = ConstraintSpan(s.A, n);
    for (int32_t b = 0; b < branches; ++b) {
        std::vector<Extended> row(static_cast<std::size_t>(n), 0);
        for (const auto& [l, sign] : through[b]) row[l] += sign;
        Extended value = 0;
        if (rows.Fixed(std::move(row), value)) current[b] = value;
    }
    return current;
}

void CheckPulsacja(Extended w) {
    if (!(w > 0)) throw ECircuitError(std::string(Text(TAnalysisText::PulsacjaNotPositive)));
    // A subnormal ω has lost its precision, and 1/(ωC) overflows for any ordinary capacitor.
    if (w < std::numeric_limits<Extended>::min())
        throw ECircuitError(std::string(Text(TAnalysisText::PulsacjaTooSmall)));
    if (!std::isfinite(w)) throw ECircuitError(std::string(Text(TAnalysisText::PulsacjaTooLarge)));
}

TComplex BranchImpedanceAC(const TUklad& u, int32_t b, Extended w) {
    TComplex z = Cmplx(0, 0);
    for (int32_t e : u.Galezie[b].Elementy) {
        TElement* el = ElementAt(u, e);
        if (const TRezystor* r = ElementAs<TRezystor>(el)) {
            z = CAdd(z, Cmplx(r->Wartosc, 0));
        } else if (const TKondensator* c = ElementAs<TKondensator>(el)) {
            const Extended wc = w * c->Wartosc;
            NoteFpuResult(wc);
            if (wc == 0) {
                ClearFpuErrors();
                throw EZeroDivide(Text(c->Wartosc == 0 ? TAnalysisText::CapacitanceZero
                                                       : TAnalysisText::CapacitanceTooSmallDivision,
                                       {ElementName(u, e)}));
            }
            z = CAdd(z, Cmplx(0, -1 / wc));
            CheckElementFault(u, e, TAnalysisText::CapacitanceTooSmall, z);
        } else if (const TCewka* l = ElementAs<TCewka>(el)) {
            z = CAdd(z, Cmplx(0, w * l->Wartosc));
        } else {
            continue;
        }
        CheckElementFault(u, e, TAnalysisText::ValueTooLarge, z);
    }
    return z;
}

TAcEquations::TAcEquations(const TUklad& u) : u_(u) {
    CheckCircuitForAnalysis(u);
    n_ = Count(u.Oczka);
    const int32_t m = CurrentSourceCount(u);
    const int32_t N = n_ + m;
    A_ = TEqMatrixC(N, N + 1);
    sign_ = SignTable(u);
    OrientLoops(u, sign_);
    // The pairs of AddLoopPair, in its order: the sources once, each impedance entry as the
    // list of branches that enter it.
    ClearFpuErrors();
    const std::vector<std::vector<int32_t>> sharing = SharingLoops(u);
    for (int32_t i = 0; i < n_; ++i)
        for (int32_t j : sharing[i]) {
            const TWsk& li = u.Oczka[i];
            const TWsk& lj = u.Oczka[j];
            const std::size_t first = termBranch_.size();
            for (int32_t p = 0; p < Count(li); ++p)
                for (int32_t q = 0; q < Count(lj); ++q) {
                    const int32_t gi = li[p];
                    if (gi != lj[q]) continue;
                    const Extended sp = sign_[i][p];
                    const Extended sq = sign_[j][q];
                    if (i == j) AddLoopSources(u, sq, n_, A_, i, gi);
                    termBranch_.push_back(gi);
                    termSign_.push_back(sp * sq);
                }
            if (termBranch_.size() == first) continue;
            entries_.push_back({i, j, first, termBranch_.size()});
        }
    // A fault of the sources' entries belongs to the forming of the equations at every ω.
    NoteFpuResults(A_);
    sourceFaults_ = RaisedFpuErrors();
    // Only the impedance entries and the sources' non-zero ones can be non-zero at any ω.
    std::vector<std::vector<int32_t>> candidates(static_cast<std::size_t>(N));
    for (const Entry& en : entries_) candidates[static_cast<std::size_t>(en.Row)].push_back(en.Col);
    for (int32_t r = 0; r < N; ++r)
        for (int32_t c = 0; c < N; ++c)
            if (!IsZeroExtended(A_[r][c].re) || !IsZeroExtended(A_[r][c].im))
                candidates[static_cast<std::size_t>(r)].push_back(c);
    kept_.SetCandidates(std::move(candidates));
    ClearFpuErrors();
}

void TAcEquations::Solve(Extended w, TAcSolution& r) {
    kept_.Forget();
    CheckPulsacja(w);
    ClearFpuErrors();
    const TUklad& u = u_;
    const int32_t n = n_;
    const int32_t branches = Count(u.Galezie);
    // Formed into the solution's own vectors, whose room is kept from one ω to the next.
    std::vector<TComplex>& Z = r.Impedances;
    Z.resize(static_cast<std::size_t>(branches));
    for (int32_t b = 0; b < branches; ++b) Z[b] = BranchImpedanceAC(u, b, w);

    for (const Entry& en : entries_) {
        TComplex& a = A_[en.Row][en.Col];
        a = Cmplx(0, 0);
        for (std::size_t t = en.First; t < en.Last; ++t)
            a = CAdd(a, CMul(Z[termBranch_[t]], Cmplx(termSign_[t], 0)));
        // Every other entry is the sources', whose faults were noted once, when formed.
        NoteFpuResult(a.re);
        NoteFpuResult(a.im);
    }
    RaiseFpuErrors(sourceFaults_);
    if (const int raised = RaisedFpuErrors(); raised != 0)
        ThrowFpuError(raised, Text(TAnalysisText::ValueTooLarge, {LargestValueElement(u, true)}));
    SolveEquations(u, A_, n, A_.RowCount() - n, true, X_, &kept_);

    std::vector<TComplex>& current = r.Currents;
    std::vector<TComplex>& voltage = r.Voltages;
    current.assign(static_cast<std::size_t>(branches), Cmplx(0, 0));
    voltage.resize(static_cast<std::size_t>(branches));
    for (int32_t l = 0; l < n; ++l)
        for (int32_t p = 0; p < Count(u.Oczka[l]); ++p) {
            const int32_t b = u.Oczka[l][p];
            current[b] = CAdd(current[b], CMul(X_[l], Cmplx(sign_[l][p], 0)));
        }
    for (int32_t b = 0; b < branches; ++b) voltage[b] = CMul(current[b], Z[b]);
    NoteFpuResults(current);
    NoteFpuResults(voltage);
    CheckFpuErrors(std::string(Text(TAnalysisText::ResultsOutOfRange)));
    r.SourceVoltages.assign(X_.begin() + n, X_.end());
}

bool TAcEquations::Slope(Extended w, TEqSolveC& dx) {
    const TUklad& u = u_;
    const int32_t branches = Count(u.Galezie);
    // dZ/dω of each branch: j·(Σ L + Σ 1/(ω²C)).
    slopeZ_.assign(static_cast<std::size_t>(branches), 0);
    for (int32_t b = 0; b < branches; ++b)
        for (int32_t e : u.Galezie[b].Elementy) {
            TElement* el = ElementAt(u, e);
            if (const TKondensator* c = ElementAs<TKondensator>(el))
                slopeZ_[b] += 1 / (w * w * c->Wartosc);
            else if (const TCewka* l = ElementAs<TCewka>(el))
                slopeZ_[b] += l->Wartosc;
        }
    // A·dX/dω = −(dA/dω)·X: the sources' entries do not change with ω.
    const int32_t N = A_.RowCount();
    slopeRhs_.assign(1, TEqSolveC(static_cast<std::size_t>(N), Cmplx(0, 0)));
    TEqSolveC& rhs = slopeRhs_.front();
    for (const Entry& en : entries_) {
        Extended d = 0;
        for (std::size_t t = en.First; t < en.Last; ++t)
            d += slopeZ_[termBranch_[t]] * termSign_[t];
        const TComplex x = X_[en.Col];
        // −(j·d)·x
        rhs[en.Row] = CAdd(rhs[en.Row], Cmplx(d * x.im, -d * x.re));
    }
    std::vector<TEqSolveC> out;
    const TSolveReport r = LuSolveCMany(kept_, A_, slopeRhs_, out, false);
    bool ok = r.SingularColumn < 0 && out.size() == 1;
    if (ok) {
        dx = std::move(out.front());
        for (const TComplex& z : dx) ok = ok && std::isfinite(z.re) && std::isfinite(z.im);
    }
    ClearFpuErrors();
    return ok;
}
