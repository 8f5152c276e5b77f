#include "analysis/Sweep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "analysis/AnalysisTexts.h"
#include "analysis/EqSolver.h"
#include "analysis/LoopEquations.h"
#include "analysis/NoiseFloor.h"
#include "platform/Errors.h"

namespace {

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
// A sample is a peak when it stands above a neighbour by more than rounding could make: this
// share of its height, and the sheet's noise floor of the circuit's currents.
constexpr Extended kPeakMargin = 1e-9L;
// Resonances of one branch this close are one, listed once (a current maximum at the branch's
// own X = 0, or at its source's input resonance, is that resonance).
constexpr Extended kSameResonance = 1e-6L;
// Narrowed points closer than this share of ω are one point.
constexpr Extended kSharedPoint = 1e-15L;
// Branch values held at a time (points of a block times branches swept): some 13 MB. Blocks of
// at most 256 points, so that a block's writing out goes on while the next ones are solved.
constexpr std::size_t kBlockValues = std::size_t{1} << 17;
constexpr std::size_t kMinBlock = 16, kMaxBlock = 256;
// Sign of a quantity that could not be formed at a point; it matches no other sign.
constexpr int kNoSign = 2;

bool HasReactances(const TUklad& u, int32_t b) {
    bool l = false, c = false;
    for (int32_t e : u.Galezie[b].Elementy) {
        const TElement* el = u.Elementy[e].get();
        if (!el) continue;
        l = l || el->Kind() == TElementKind::Cewka;
        c = c || el->Kind() == TElementKind::Kondensator;
    }
    return l && c;
}

bool IsSource(const TElement* e) {
    return e && (e->Kind() == TElementKind::Zrodlo || e->Kind() == TElementKind::ZrodloPr);
}

int Sign(Extended x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

// X/|Z| of branch b at ω: the sine of its impedance's angle; NaN where it cannot be formed (a
// capacitor whose reactance overflows there). The branch's reactance needs no solve, so it is
// known at points the analysis refuses too.
Extended ReactanceValue(const TUklad& u, int32_t b, Extended w) {
    try {
        const TComplex z = BranchImpedanceAC(u, b, w);
        const Extended m = CAbs(z);
        ClearFpuErrors();
        return m > 0 && std::isfinite(m) ? z.im / m : z.im == 0 ? 0 : kNaN;
    } catch (const EAmpernikError&) {
        ClearFpuErrors();
        return kNaN;
    }
}

int SignOf(Extended v) {
    return std::isnan(v) ? kNoSign : Sign(v);
}

Extended Largest(const std::vector<TComplex>& a, Extended m) {
    for (const TComplex& z : a)
        if (std::isfinite(CAbs(z))) m = std::max(m, CAbs(z));
    return m;
}

// The largest current and voltage of one solution, as the results sheet takes them for its
// noise floor: branch currents and current sources; branch voltages, sources and the
// current sources' voltages.
TResultScale SolutionScale(const TUklad& u, const TAcSolution& s) {
    TResultScale r;
    r.I = Largest(s.Currents, 0);
    r.U = Largest(s.SourceVoltages, Largest(s.Voltages, 0));
    for (const auto& e : u.Elementy) {
        if (const auto* z = ElementAs<TZrodlo>(e.get())) r.U = std::max(r.U, CAbs(z->Wartosc));
        if (const auto* j = ElementAs<TZrodloPr>(e.get())) r.I = std::max(r.I, CAbs(j->Wartosc));
    }
    return r;
}

bool HasKind(const TUklad& u, int32_t b, std::initializer_list<TElementKind> kinds) {
    for (int32_t e : u.Galezie[b].Elementy) {
        const TElement* el = u.Elementy[e].get();
        if (el && std::find(kinds.begin(), kinds.end(), el->Kind()) != kinds.end()) return true;
    }
    return false;
}

// Whether the ends of branch `own` are joined by the other branches that `passes` lets through.
template <class Passes>
bool EndsJoined(const TUklad& u, int32_t own, Passes passes) {
    std::vector<int32_t> parent(u.Punkty.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int32_t>(i);
    auto root = [&](int32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    auto ends = [&](int32_t b, int32_t& a, int32_t& z) {
        const TWsk& p = u.Galezie[b].Punkty;
        if (p.empty()) return false;
        a = p.front();
        z = p.back();
        return a >= 0 && z >= 0 && a < static_cast<int32_t>(parent.size()) &&
               z < static_cast<int32_t>(parent.size());
    };
    for (int32_t b = 0; b < static_cast<int32_t>(u.Galezie.size()); ++b) {
        int32_t a = 0, z = 0;
        if (b != own && passes(b) && ends(b, a, z)) parent[root(a)] = root(z);
    }
    int32_t a = 0, z = 0;
    return ends(own, a, z) && root(a) == root(z);
}

// Whether a source alone (the others set to zero: voltage sources shorted, current sources
// open) drives anything: a voltage source whose way round is cut by an open current source
// sees no circuit, and a current source on a branch without R, L or C, shorted by a way
// round without them, sees none either. Its current or voltage is then rounding alone, whose
// signs mean nothing.
bool SourceSeesACircuit(const TUklad& u, int32_t b, bool currentSource) {
    using K = TElementKind;
    if (!currentSource)
        return !HasKind(u, b, {K::ZrodloPr}) &&
               EndsJoined(u, b, [&](int32_t g) { return !HasKind(u, g, {K::ZrodloPr}); });
    if (HasKind(u, b, {K::Rezystor, K::Cewka, K::Kondensator})) return true;
    return !EndsJoined(u, b, [&](int32_t g) {
        return !HasKind(u, g, {K::ZrodloPr, K::Rezystor, K::Cewka, K::Kondensator});
    });
}

// A source whose input resonances are looked for.
struct TWatched {
    int32_t Element = 0;
    int32_t Branch = 0;
    int32_t CurrentSource = -1;  // its place among the current sources; -1: a voltage source
    int32_t Alone = -1;          // its own circuit (the other sources zero); -1: the circuit's
    TComplex Value;              // its value in the circuit it is solved in
    // The loops through its branch, with the branch's orientation in each.
    std::vector<std::pair<int32_t, Extended>> Loops;
};

// sin φ of the power a source delivers at voltage v and current i: Q / |S|, 0 where it
// delivers nothing. With `floor`, 0 below the noise floor too, for telling signs at the points;
// the narrowing between them takes the value as it is, down to its true zero.
Extended PowerSine(TComplex v, TComplex i, bool floor) {
    const Extended size = std::hypot(v.re, v.im) * std::hypot(i.re, i.im);
    if (!(size > 0) || !std::isfinite(size)) return 0;
    const Extended q = (v.im * i.re - v.re * i.im) / size;
    return floor ? Cleaned(q, 1) : q;
}

// The same for source s in the circuit's own solution, whose largest current and voltage
// are `scale`.
Extended InputValue(const TWatched& s, const TAcSolution& sol, const TResultScale& scale,
                    bool floor) {
    if (s.CurrentSource < 0) {
        const TComplex i = sol.Currents[s.Branch];
        return PowerSine(s.Value, floor ? Cleaned(i, scale.I) : i, floor);
    }
    const TComplex v = sol.SourceVoltages[s.CurrentSource];
    return PowerSine(floor ? Cleaned(v, scale.U) : v, s.Value, floor);
}

// The same in the source's own circuit, from its unknowns x (n loop currents, then the
// current sources' voltages). The largest loop current stands for the largest current there,
// and the source's own voltage for the largest voltage.
Extended InputValue(const TWatched& s, const TEqSolveC& x, std::size_t n, bool floor) {
    if (s.CurrentSource < 0) {
        TComplex i{0, 0};
        for (const auto& [l, sign] : s.Loops) {
            const TComplex& c = x[static_cast<std::size_t>(l)];
            i = TComplex{i.re + c.re * sign, i.im + c.im * sign};
        }
        Extended largest = 0;
        for (std::size_t l = 0; l < n; ++l)
            largest = std::max(largest, std::fabs(x[l].re) + std::fabs(x[l].im));
        return PowerSine(s.Value, floor ? Cleaned(i, largest) : i, floor);
    }
    return PowerSine(x[n + static_cast<std::size_t>(s.CurrentSource)], s.Value, floor);
}

// Whether InputValue(s, x, n, true) has the sign of InputValue(s, y, n, true) for every y
// within `bound` of x (each part of each unknown): the floors and the sign decided far from
// where the errors could move them.
bool InputSignClear(const TWatched& s, const TEqSolveC& x, const std::vector<Extended>& bound,
                    std::size_t n) {
    TComplex v = s.Value, i{0, 0};
    Extended d = 0;  // how far each part of the side solved for may lie from its value here
    if (s.CurrentSource < 0) {
        Extended largest = 0, spread = 0;
        for (std::size_t l = 0; l < n; ++l) {
            largest = std::max(largest, std::fabs(x[l].re) + std::fabs(x[l].im));
            spread = std::max(spread, bound[l]);
        }
        for (const auto& [l, sign] : s.Loops) {
            const TComplex& c = x[static_cast<std::size_t>(l)];
            i = TComplex{i.re + c.re * sign, i.im + c.im * sign};
            d += bound[static_cast<std::size_t>(l)];
        }
        // The floor under the current moves it by up to its share of the largest loop current.
        d += kNoiseFloor * (largest + 2 * spread);
    } else {
        const std::size_t k = n + static_cast<std::size_t>(s.CurrentSource);
        i = s.Value;
        v = x[k];
        d = bound[k];
    }
    // The sign of Q = v.im·i.re − v.re·i.im over the parts within d of the solved side.
    const TComplex fixed = s.CurrentSource < 0 ? v : i;
    const TComplex solved = s.CurrentSource < 0 ? i : v;
    const Extended q = v.im * i.re - v.re * i.im;
    const Extended fixedSize = std::fabs(fixed.re) + std::fabs(fixed.im);
    const Extended shift = fixedSize * d;
    const Extended size = fixedSize * (std::fabs(solved.re) + std::fabs(solved.im) + 2 * d);
    const Extended least = std::fabs(q) - shift;
    return std::isfinite(least) && std::isfinite(size) && least > 0 &&
           least >= 2 * kNoiseFloor * size;
}

// The circuit with every source but `keep` set to zero (voltage sources shorted, current
// sources open) and `keep` given a value if it has none: what the source alone sees.
std::unique_ptr<TUklad> AloneCircuit(const TUklad& u, int32_t keep) {
    auto a = std::make_unique<TUklad>();
    a->Punkty = u.Punkty;
    a->Galezie = u.Galezie;
    a->Oczka = u.Oczka;
    a->Pulsacja = u.Pulsacja;
    for (std::size_t e = 0; e < u.Elementy.size(); ++e) {
        const TElement* el = u.Elementy[e].get();
        std::unique_ptr<TElement> c = el ? CloneElement(*el) : nullptr;
        if (IsSource(el)) {
            const bool own = static_cast<int32_t>(e) == keep;
            const TComplex v = ElementValue(*el);
            if (!own)
                SetElementValue(*c, {0, 0});
            else if (v.re == 0 && v.im == 0)
                SetElementValue(*c, {1, 0});
        }
        a->Elementy.push_back(std::move(c));
    }
    return a;
}

// What one thread solves with: the equations of the circuit, formed once per sweep, and room
// for what it solves.
struct TWorker {
    TAcEquations Main;
    TAcSolution S, A;
    std::vector<TEqSolveC> X;
    std::vector<std::vector<Extended>> Bound;  // of X, when solved in double precision alone
    TEqSolveC Dx;                              // the unknowns' slope in ω
    const std::atomic<bool>* Cancel = nullptr;

    TWorker(const TUklad& u, const std::atomic<bool>* cancel) : Main(u), Cancel(cancel) {}
    void CheckCancel() const {
        if (Cancel && Cancel->load(std::memory_order_relaxed)) throw ESweepCancelled();
    }
};

// The sweep's threads, each with a worker of its own (the equations hold the matrix they solve
// in). The points are independent and every one is solved by the same code whichever thread
// takes it, so the results do not depend on the threads; the floating-point flags are each
// thread's own.
class TPool {
public:
    TPool(const TUklad& u, const TSweepControl& control) : u_(u), control_(control) {
        const std::size_t hw = std::max(1u, std::thread::hardware_concurrency());
        workers_.resize(std::min(hw, std::size_t{8}));
    }

    // Runs job(worker, i) for i = 0 .. count - 1, at least `perThread` jobs to a thread; a throw
    // out of a job is rethrown here. With `progress`, the calling thread reports done + the jobs
    // finished after each of its own.
    template <class Job>
    void Run(std::size_t count, std::size_t perThread, Job job, std::size_t progress = npos) {
        const std::size_t threads = std::min(
            workers_.size(), (count + perThread - 1) / std::max<std::size_t>(perThread, 1));
        std::atomic<std::size_t> next{0}, finished{0};
        std::exception_ptr fault;
        std::mutex faultMutex;
        auto work = [&](std::size_t t, bool caller) {
            try {
                if (!workers_[t]) workers_[t] = std::make_unique<TWorker>(u_, control_.Cancel);
                TWorker& w = *workers_[t];
                for (std::size_t i; (i = next.fetch_add(1)) < count;) {
                    w.CheckCancel();
                    job(w, i);
                    const std::size_t f = finished.fetch_add(1) + 1;
                    if (caller && progress != npos && control_.Progress)
                        control_.Progress(progress + f, total_);
                }
            } catch (...) {
                const std::lock_guard<std::mutex> lock(faultMutex);
                if (!fault) fault = std::current_exception();
                next = count;
            }
            ClearFpuErrors();
        };
        if (threads <= 1) {
            work(0, true);
        } else {
            std::vector<std::thread> pool;
            pool.reserve(threads - 1);
            try {
                for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work, t, false);
            } catch (...) {
                // Fewer threads than asked for: the work is shared among those that started.
            }
            work(0, true);
            for (std::thread& t : pool) t.join();
        }
        if (fault) std::rethrow_exception(fault);
    }

    void SetTotal(std::size_t total) { total_ = total; }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    const TUklad& u_;
    const TSweepControl& control_;
    std::vector<std::unique_ptr<TWorker>> workers_;
    std::size_t total_ = 0;
};

// A point of the range with what the search for resonances reads of it.
struct TRecord {
    TSweepPoint P;
    Extended CurrentScale = 0;  // the solution's largest current
    std::vector<Extended> Mag;  // per swept branch: |I| above the noise floor; -1: refused
    std::vector<int8_t> X;      // per reactive branch: sign of its reactance
    std::vector<int8_t> Q;      // per watched source: sign of its input reactance
    std::exception_ptr Error;   // the refusal, when the point was refused
};

struct TSweepSetup {
    const TUklad& U;
    std::vector<int32_t> Branches;  // swept, each once
    std::vector<int32_t> Reactive;  // positions in Branches of those with L and C
    std::vector<TWatched> Watched;  // sources on the swept branches
    // Where a source needs a circuit of its own, the right-hand side of that circuit's loop
    // equations. Their matrix is the circuit's (the sources' values enter only the right-hand
    // side), so one factorisation at a point solves them all.
    std::vector<TEqSolveC> AloneRhs;
};

void SolvePoint(const TSweepSetup& st, TWorker& w, Extended omega, TSweepPoint& p,
                TAcSolution*& solved) {
    const std::size_t B = st.Branches.size();
    p.Omega = omega;
    p.Failure.clear();
    p.Current.resize(B);
    p.Voltage.resize(B);
    p.Impedance.resize(B);
    solved = nullptr;
    try {
        w.Main.Solve(omega, w.S);
        for (std::size_t i = 0; i < B; ++i) {
            const int32_t b = st.Branches[i];
            p.Current[i] = w.S.Currents[b];
            p.Voltage[i] = w.S.Voltages[b];
            p.Impedance[i] = w.S.Impedances[b];
        }
        solved = &w.S;
    } catch (const EAmpernikError& e) {
        p.Failure = e.what();
        if (p.Failure.empty()) p.Failure = "?";
        ClearFpuErrors();
        for (std::size_t i = 0; i < B; ++i)
            p.Current[i] = p.Voltage[i] = p.Impedance[i] = {kNaN, kNaN};
        throw;
    }
}

// The sources' own circuits solved at the ω of the circuit's last solve through `eq`, for the
// right-hand sides `rhs`; false where their matrix is singular or the results are not to be
// trusted. Unrefined, the solutions tell the signs at the points, far above the rounding of
// the elimination; refined, they are narrowed to a zero.
bool SolveAlone(TWorker& w, const TAcEquations& eq, const std::vector<TEqSolveC>& rhs,
                bool refine) {
    const TSolveReport report = LuSolveCMany(eq.Factors(), eq.Matrix(), rhs, w.X, refine);
    for (const TEqSolveC& x : w.X)
        for (const TComplex& z : x) {
            NoteFpuResult(z.re);
            NoteFpuResult(z.im);
        }
    const bool ok =
        report.SingularColumn < 0 && report.Residual <= kMaxResidual && RaisedFpuErrors() == 0;
    ClearFpuErrors();
    return ok && w.X.size() == rhs.size();
}

// SolveAlone unrefined, in double precision alone where that tells every watched source's
// sign at this point beyond doubt; true when w.X holds solutions that tell them.
bool SolveAloneForSigns(const TSweepSetup& st, TWorker& w) {
    if (LuSolveCManyDouble(w.Main.Factors(), st.AloneRhs, w.X, w.Bound)) {
        bool clear = RaisedFpuErrors() == 0;
        for (const TEqSolveC& x : w.X)
            for (const TComplex& z : x) clear = clear && std::isfinite(z.re) && std::isfinite(z.im);
        const std::size_t n = st.U.Oczka.size();
        for (std::size_t s = 0; s < st.Watched.size() && clear; ++s) {
            const int32_t a = st.Watched[s].Alone;
            if (a >= 0)
                clear = InputSignClear(st.Watched[s], w.X[static_cast<std::size_t>(a)],
                                       w.Bound[static_cast<std::size_t>(a)], n);
        }
        ClearFpuErrors();
        if (clear) return true;
    }
    return SolveAlone(w, w.Main, st.AloneRhs, false);
}

// The input value of watched source s at ω, from the circuit's solution `main` at ω (its
// largest values `scale`) and, for a source with a circuit of its own, x its unknowns.
Extended InputFrom(const TSweepSetup& st, std::size_t s, const TAcSolution& main,
                   const TResultScale& scale, const TEqSolveC* x, bool floor) {
    const TWatched& ws = st.Watched[s];
    const Extended v = ws.Alone < 0 ? InputValue(ws, main, scale, floor)
                                    : InputValue(ws, *x, st.U.Oczka.size(), floor);
    ClearFpuErrors();
    return v;
}

// The same at any ω, solving there (NaN where the circuit is refused).
Extended InputAt(const TSweepSetup& st, TWorker& w, std::size_t s, Extended omega, bool floor) {
    const TWatched& ws = st.Watched[s];
    try {
        w.Main.Solve(omega, w.A);
    } catch (const EAmpernikError&) {
        ClearFpuErrors();
        return kNaN;
    }
    if (ws.Alone < 0) return InputFrom(st, s, w.A, SolutionScale(st.U, w.A), nullptr, floor);
    const std::vector<TEqSolveC> rhs{st.AloneRhs[static_cast<std::size_t>(ws.Alone)]};
    if (!SolveAlone(w, w.Main, rhs, true)) return kNaN;
    return InputFrom(st, s, w.A, {}, &w.X.front(), floor);
}

void SolveRecord(const TSweepSetup& st, TWorker& w, Extended omega, TRecord& r) {
    const std::size_t B = st.Branches.size();
    TAcSolution* solved = nullptr;
    r.Error = nullptr;
    try {
        SolvePoint(st, w, omega, r.P, solved);
    } catch (const EAmpernikError&) {
        r.Error = std::current_exception();
    }
    r.Mag.assign(B, -1);
    r.CurrentScale = 0;
    TResultScale scale;
    if (solved) {
        scale = SolutionScale(st.U, *solved);
        r.CurrentScale = scale.I;
        for (std::size_t i = 0; i < B; ++i) r.Mag[i] = CAbs(Cleaned(r.P.Current[i], scale.I));
    }
    r.X.resize(st.Reactive.size());
    for (std::size_t k = 0; k < st.Reactive.size(); ++k)
        r.X[k] =
            static_cast<int8_t>(SignOf(ReactanceValue(st.U, st.Branches[st.Reactive[k]], omega)));
    r.Q.assign(st.Watched.size(), static_cast<int8_t>(kNoSign));
    const bool alone = solved && (st.AloneRhs.empty() || SolveAloneForSigns(st, w));
    for (std::size_t s = 0; s < st.Watched.size() && solved; ++s) {
        const int32_t a = st.Watched[s].Alone;
        if (a >= 0 && !alone) continue;
        const TEqSolveC* x = a >= 0 ? &w.X[static_cast<std::size_t>(a)] : nullptr;
        r.Q[s] = static_cast<int8_t>(SignOf(InputFrom(st, s, *solved, scale, x, true)));
    }
    ClearFpuErrors();
}

// The zero of f between lo and hi, where f has opposite signs fLo and fHi: false position in
// log ω with the Illinois step (and a halving every fourth step, so that a jump in f is
// narrowed too), down to neighbouring numbers. A point where f is 0 or cannot be formed (NaN:
// the analysis refuses exactly there) is the zero.
template <class F>
Extended RefineZero(Extended lo, Extended hi, Extended fLo, Extended fHi, F f) {
    Extended a = std::log(lo), b = std::log(hi);
    int side = 0;
    for (int it = 0; it < 400; ++it) {
        Extended t = it % 4 == 3 ? a + (b - a) / 2 : (a * fHi - b * fLo) / (fHi - fLo);
        if (!(t > a && t < b)) t = a + (b - a) / 2;
        if (!(t > a && t < b)) break;
        const Extended w = std::exp(t);
        // Past the last digit of a double the answer cannot change.
        if (static_cast<double>(std::exp(a)) == static_cast<double>(std::exp(b))) break;
        const Extended v = f(w);
        if (std::isnan(v) || v == 0) return w;
        if ((v > 0) == (fHi > 0)) {
            b = t;
            fHi = v;
            if (side == 1) fLo /= 2;
            side = 1;
        } else {
            a = t;
            fLo = v;
            if (side == -1) fHi /= 2;
            side = -1;
        }
    }
    return std::exp(std::fabs(fLo) <= std::fabs(fHi) ? a : b);
}

// ω of the largest |I| of branch b within [lo, hi] (a peak sampled inside): Brent's search in
// log ω, parabolic steps through the last three points with golden-section steps where those
// do not shrink the bracket, until it is kResonanceTolerance of its ω wide. Some 15 solves
// instead of golden section's 40.
Extended PeakOmega(TWorker& w, int32_t b, Extended lo, Extended hi) {
    auto f = [&](Extended t) -> Extended {  // minimised: -|I|
        w.CheckCancel();
        try {
            w.Main.Solve(std::exp(t), w.A);
            return -CAbs(w.A.Currents[b]);
        } catch (const EAmpernikError&) {
            ClearFpuErrors();
            return 1;
        }
    };
    Extended a = std::log(lo), c = std::log(hi);
    const Extended golden = (3 - std::sqrt(5.0L)) / 2;
    Extended x = a + golden * (c - a), v = x, ww = x;
    Extended fx = f(x), fw = fx, fv = fx;
    Extended d = 0, e = 0;
    const Extended tol1 = kResonanceTolerance / 4;
    const Extended tol2 = 2 * tol1;
    for (int it = 0; it < 200; ++it) {
        const Extended xm = (a + c) / 2;
        if (std::fabs(x - xm) <= tol2 - (c - a) / 2) break;
        bool parabolic = false;
        if (std::fabs(e) > tol1) {
            const Extended r = (x - ww) * (fx - fv);
            Extended q = (x - v) * (fx - fw);
            Extended p = (x - v) * q - (x - ww) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            q = std::fabs(q);
            const Extended previous = e;
            e = d;
            if (std::fabs(p) < std::fabs(q * previous / 2) && p > q * (a - x) && p < q * (c - x)) {
                d = p / q;
                const Extended u = x + d;
                if (u - a < tol2 || c - u < tol2) d = xm >= x ? tol1 : -tol1;
                parabolic = true;
            }
        }
        if (!parabolic) {
            e = x >= xm ? a - x : c - x;
            d = golden * e;
        }
        const Extended u = std::fabs(d) >= tol1 ? x + d : x + (d >= 0 ? tol1 : -tol1);
        const Extended fu = f(u);
        if (fu <= fx) {
            (u >= x ? a : c) = x;
            v = ww;
            fv = fw;
            ww = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : c) = u;
            if (fu <= fw || ww == x) {
                v = ww;
                fv = fw;
                ww = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == ww) {
                v = u;
                fv = fu;
            }
        }
    }
    ClearFpuErrors();
    return std::exp(x);
}

// ω of the largest |I| of branch b (through `loops`, with its orientation in each) within
// [lo, hi], where three points of the range at log ω t3 sampled |I| as m3: the zero of
// d|I|²/dω, found by the secant method in log ω from the vertex of the parabola through the
// samples, kept inside the bracket by halving where a step leaves it, down to kSlopeTolerance
// of ω. The slope costs one more solve through the point's own factors; its zero is where |I|
// has its top, which the values of |I| alone place only to about the square root of their
// precision (Brent's search on them, to kResonanceTolerance, took twice the solves). 0 where
// the search does not settle on a top: the caller then narrows the values as before.
constexpr Extended kSlopeTolerance = 1e-12L;
// The widest bracket, in log ω, searched so.
constexpr Extended kSlopeBracket = 0.5L;

Extended PeakOmegaBySlope(TWorker& w, int32_t b,
                          const std::vector<std::pair<int32_t, Extended>>& loops, Extended lo,
                          Extended hi, const Extended (&t3)[3], const Extended (&m3)[3]) {
    auto g = [&](Extended t, Extended& out) {
        w.CheckCancel();
        const Extended omega = std::exp(t);
        try {
            w.Main.Solve(omega, w.A);
        } catch (const EAmpernikError&) {
            ClearFpuErrors();
            return false;
        }
        if (!w.Main.Slope(omega, w.Dx)) return false;
        const TComplex i = w.A.Currents[b];
        TComplex di{0, 0};
        for (const auto& [l, sign] : loops) {
            const TComplex& d = w.Dx[static_cast<std::size_t>(l)];
            di = TComplex{di.re + d.re * sign, di.im + d.im * sign};
        }
        out = i.re * di.re + i.im * di.im;
        ClearFpuErrors();
        return std::isfinite(out);
    };
    Extended a = std::log(lo), c = std::log(hi);
    // The parabola's vertex through the three samples.
    const Extended d1 = t3[1] - t3[0], d2 = t3[1] - t3[2];
    const Extended f1 = m3[1] - m3[0], f2 = m3[1] - m3[2];
    const Extended den = 2 * (d1 * f2 - d2 * f1);
    Extended t0 = den != 0 ? t3[1] - (d1 * d1 * f2 - d2 * d2 * f1) / den : t3[1];
    if (!(t0 > a && t0 < c)) t0 = t3[1];
    Extended g0 = 0;
    if (!g(t0, g0)) return 0;
    if (g0 == 0) return std::exp(t0);
    (g0 > 0 ? a : c) = t0;
    Extended t1 = t0 + (g0 > 0 ? 1 : -1) * 1e-3L * (std::log(hi) - std::log(lo));
    if (!(t1 > a && t1 < c)) t1 = (a + c) / 2;
    for (int it = 0; it < 24; ++it) {
        Extended g1 = 0;
        if (!g(t1, g1)) return 0;
        if (g1 == 0) return std::exp(t1);
        (g1 > 0 ? a : c) = t1;
        // A top: the slope falls through zero.
        const bool falling = (g1 - g0) / (t1 - t0) < 0;
        Extended t2 = t1 - g1 * (t1 - t0) / (g1 - g0);
        if (!(t2 > a && t2 < c)) t2 = (a + c) / 2;
        if (std::fabs(t2 - t1) <= kSlopeTolerance || c - a <= kSlopeTolerance) {
            // The top near the sampled peak stands at least as high as the sample there; a
            // lower one is another top within the bracket.
            const bool high = CAbs(w.A.Currents[b]) >= m3[1] * (1 - kPeakMargin);
            return falling && high ? std::exp(t2 > a && t2 < c ? t2 : t1) : 0;
        }
        t0 = t1;
        g0 = g1;
        t1 = t2;
    }
    return 0;
}

// Follows the sign of one quantity along the points and names where it changes: between two
// neighbouring points (to be narrowed), or at a point where it is 0. A point where it cannot be
// formed starts the watch anew. With `zeroIsResonance` (a reactance, which rises with ω) a zero
// point is a resonance by itself; otherwise only a run of zeros between opposite signs is.
struct TSignWatch {
    int Last = 0;  // the last non-zero sign, 0: none since a point that could not be formed
    std::size_t LastAt = 0;
    std::size_t ZeroFirst = 0, ZeroCount = 0;

    enum class TStep { None, Between, At };
    TStep Feed(int s, std::size_t k, bool zeroIsResonance, std::size_t& at) {
        if (s == kNoSign) {
            Last = 0;
            ZeroCount = 0;
            return TStep::None;
        }
        if (s == 0) {
            if (zeroIsResonance) {
                Last = 0;
                at = k;
                return TStep::At;
            }
            if (Last != 0 && ZeroCount++ == 0) ZeroFirst = k;
            return TStep::None;
        }
        TStep step = TStep::None;
        if (Last == -s) {
            if (ZeroCount == 0) {
                at = LastAt;
                step = TStep::Between;
            } else {
                at = ZeroFirst + (ZeroCount - 1) / 2;
                step = TStep::At;
            }
        }
        Last = s;
        LastAt = k;
        ZeroCount = 0;
        return step;
    }
};

// A resonance found between points and being narrowed, with its point.
struct TCandidate {
    TResonance R;
    std::size_t Lo = 0, Hi = 0;  // points of the range it lies between (Lo == Hi: at that point)
    std::size_t Watch = 0;       // the branch's position among the reactive branches, or the
                                 // source's among the watched; for a peak its swept position
    TSweepPoint P;               // the point at R.Omega, when it lies between points
    bool Between = false;
    bool Dropped = false;  // not a resonance after all
};

bool SameResonance(const TResonance& a, const TResonance& b) {
    return a.Branch == b.Branch &&
           std::fabs(a.Omega - b.Omega) <= kSameResonance * std::max(a.Omega, b.Omega);
}

// Hands the points on in ω order; holds back (as ω and message) points refused before the
// first solved one, so that a circuit refused everywhere is refused without a word to the sink.
class TEmitter {
public:
    TEmitter(TSweepSink& sink, const std::vector<int32_t>& branches)
        : sink_(sink), branches_(branches) {}
    void Emit(const TSweepPoint& p, const std::exception_ptr& error) {
        if (!begun_) {
            if (!p.Solved()) {
                if (!firstError_) firstError_ = error;
                early_.emplace_back(p.Omega, p.Failure);
                return;
            }
            sink_.Begin(branches_);
            begun_ = true;
            TSweepPoint q;
            const TComplex none{kNaN, kNaN};
            q.Current.assign(branches_.size(), none);
            q.Voltage = q.Impedance = q.Current;
            for (auto& [w, message] : early_) {
                q.Omega = w;
                q.Failure = std::move(message);
                sink_.Point(q);
            }
            early_.clear();
            early_.shrink_to_fit();
        }
        sink_.Point(p);
    }
    // Unless a point was solved: the refusal of the first point.
    void RefuseIfNoneSolved() const {
        if (begun_) return;
        if (firstError_) std::rethrow_exception(firstError_);
        throw ECircuitError(early_.empty() ? std::string() : early_.front().second);
    }

private:
    TSweepSink& sink_;
    const std::vector<int32_t>& branches_;
    bool begun_ = false;
    std::vector<std::pair<Extended, std::string>> early_;
    std::exception_ptr firstError_;
};

// The ω of the range with the computed ω among them.
std::vector<Extended> RangeOmegas(const TSweepOptions& o) {
    std::vector<Extended> w = SweepOmegas(o);
    const Extended c = static_cast<double>(o.Computed);
    if (c > w.front() && c < w.back()) {
        const auto at = std::lower_bound(w.begin(), w.end(), c);
        if (*at != c) w.insert(at, c);
    }
    return w;
}

std::vector<int32_t> SweptBranches(const TUklad& u, const TSweepOptions& o) {
    const int32_t branches = static_cast<int32_t>(u.Galezie.size());
    std::vector<int32_t> chosen;
    std::vector<bool> seen(u.Galezie.size(), false);
    if (o.Branches.empty())
        for (int32_t b = 0; b < branches; ++b) chosen.push_back(b);
    for (int32_t b : o.Branches) {
        if (b < 0 || b >= branches)
            throw ECircuitError(
                Text(TAnalysisText::NoSuchBranch, {std::to_string(int64_t{b} + 1)}));
        if (seen[static_cast<std::size_t>(b)]) continue;
        seen[static_cast<std::size_t>(b)] = true;
        chosen.push_back(b);
    }
    return chosen;
}

}  // namespace

ESweepCancelled::ESweepCancelled()
    : std::runtime_error(std::string(Text(TAnalysisText::SweepCancelled))) {}

std::vector<Extended> SweepOmegas(const TSweepOptions& o) {
    if (o.Points < 2 || o.Points > kSweepMaxPoints)
        throw ECircuitError(
            Text(TAnalysisText::SweepPointCount, {std::to_string(kSweepMaxPoints)}));
    if (!(o.From > 0) || !(o.To > o.From))
        throw ECircuitError(std::string(Text(TAnalysisText::SweepRangeInvalid)));
    if (o.From < DBL_MIN || o.To > DBL_MAX)
        throw ECircuitError(std::string(Text(TAnalysisText::SweepRangeBeyond)));
    const int32_t K = o.Points;
    std::vector<Extended> w(static_cast<std::size_t>(K));
    const Extended lf = std::log(o.From), lt = std::log(o.To);
    for (int32_t k = 0; k < K; ++k) {
        const Extended t = static_cast<Extended>(k) / (K - 1);
        Extended v = o.Linear ? o.From + (o.To - o.From) * t : std::exp(lf + (lt - lf) * t);
        if (k == 0) v = o.From;
        if (k == K - 1) v = o.To;
        w[k] = static_cast<double>(v);
        if (k > 0 && !(w[k] > w[k - 1]))
            throw ECircuitError(Text(TAnalysisText::SweepRangeNarrow, {std::to_string(K)}));
    }
    ClearFpuErrors();
    return w;
}

namespace {

// The sources on the swept branches and what their input resonances are solved with; one needs
// a circuit of its own unless it is the only source with a value.
void WatchSources(TSweepSetup& st, const TAcEquations& eq) {
    const TUklad& u = st.U;
    int32_t active = 0;
    for (const auto& e : u.Elementy)
        if (IsSource(e.get())) {
            const TComplex v = ElementValue(*e);
            active += v.re != 0 || v.im != 0 ? 1 : 0;
        }
    for (const int32_t b : st.Branches)
        for (int32_t e : u.Galezie[b].Elementy) {
            const TElement* el = u.Elementy[e].get();
            if (!IsSource(el) || !SourceSeesACircuit(u, b, el->Kind() == TElementKind::ZrodloPr))
                continue;
            TWatched w;
            w.Element = e;
            w.Branch = b;
            if (el->Kind() == TElementKind::ZrodloPr) w.CurrentSource = CurrentSourceIndex(u, e);
            const TComplex v = ElementValue(*el);
            const bool given = v.re != 0 || v.im != 0;
            w.Value = given ? v : TComplex{1, 0};
            for (std::size_t l = 0; l < u.Oczka.size(); ++l)
                for (std::size_t p = 0; p < u.Oczka[l].size(); ++p)
                    if (u.Oczka[l][p] == b)
                        w.Loops.emplace_back(static_cast<int32_t>(l),
                                             eq.Signs()[static_cast<int32_t>(l)][p]);
            if (!(active == 1 && given)) {
                w.Alone = static_cast<int32_t>(st.AloneRhs.size());
                // The sources' entries are formed with the equations, before any ω.
                const std::unique_ptr<TUklad> circuit = AloneCircuit(u, e);
                const TAcEquations own(*circuit);
                const TEqMatrixC& a = own.Matrix();
                const int32_t N = a.RowCount();
                TEqSolveC rhs(static_cast<std::size_t>(N));
                for (int32_t i = 0; i < N; ++i) rhs[static_cast<std::size_t>(i)] = a[i][N];
                st.AloneRhs.push_back(std::move(rhs));
            }
            st.Watched.push_back(w);
        }
}

// One sweep: the range's points solved a block at a time, the resonances each block decides
// narrowed and made points, and the points handed on in ω order.
class TSweepRun {
public:
    TSweepRun(const TUklad& u, const TSweepOptions& o, TSweepSink& sink,
              const TSweepControl& control)
        : check_(u),  // refuses what no ω can mend (no loops, a bad loop) before anything else
          st_{u, SweptBranches(u, o), {}, {}, {}},
          omega_(RangeOmegas(o)),
          pool_(u, control),
          emitter_(sink, st_.Branches),
          sink_(sink) {
        for (std::size_t i = 0; i < st_.Branches.size(); ++i)
            if (HasReactances(u, st_.Branches[i])) st_.Reactive.push_back(static_cast<int32_t>(i));
        WatchSources(st_, check_);
        xWatch_.resize(st_.Reactive.size());
        qWatch_.resize(st_.Watched.size());
        pool_.SetTotal(omega_.size());
    }

    void Run() {
        const std::size_t K = omega_.size();
        TWriter writer(*this);
        const std::size_t block = std::clamp(
            kBlockValues / std::max<std::size_t>(st_.Branches.size(), 1), kMinBlock, kMaxBlock);
        for (std::size_t start = 0; start < K; start += block) {
            const std::size_t n = std::min(block, K - start);
            const std::size_t old = held_.size();
            held_.resize(old + n);
            pool_.Run(
                n, 8,
                [&](TWorker& w, std::size_t i) {
                    SolveRecord(st_, w, omega_[start + i], held_[old + i]);
                },
                start);
            std::vector<TCandidate> cands;
            SignCandidates(start, n, cands);
            PeakCandidates(start, n, cands);
            pool_.Run(cands.size(), 1, [&](TWorker& w, std::size_t i) { Narrow(w, cands[i]); });
            Accept(cands);
            writer.Start(Detach(2));
        }
        writer.Wait();
        Emit(Detach(0));
        ClearFpuErrors();
        emitter_.RefuseIfNoneSolved();
        sink_.End(Listed());
    }

private:
    const TRecord& At(std::size_t k) const { return held_[k - heldFirst_]; }

    // Where the signs of the reactive branches' reactances and of the sources' input
    // reactances change among the points of the block, in the order of the points.
    void SignCandidates(std::size_t start, std::size_t n, std::vector<TCandidate>& cands) {
        for (std::size_t k = start; k < start + n; ++k) {
            const TRecord& r = At(k);
            auto add = [&](TSignWatch::TStep step, std::size_t p, TResonance res, std::size_t w) {
                if (step == TSignWatch::TStep::None) return;
                TCandidate c;
                c.R = res;
                c.Lo = p;
                c.Hi = step == TSignWatch::TStep::Between ? k : p;
                c.Watch = w;
                cands.push_back(std::move(c));
            };
            for (std::size_t x = 0; x < st_.Reactive.size(); ++x) {
                std::size_t p = 0;
                const auto step = xWatch_[x].Feed(r.X[x], k, true, p);
                add(step, p,
                    {omega_[p], st_.Branches[st_.Reactive[x]], TResonanceKind::Reactance, -1}, x);
            }
            for (std::size_t s = 0; s < st_.Watched.size(); ++s) {
                std::size_t p = 0;
                const auto step = qWatch_[s].Feed(r.Q[s], k, false, p);
                add(step, p,
                    {omega_[p], st_.Watched[s].Branch, TResonanceKind::Input,
                     st_.Watched[s].Element},
                    s);
            }
        }
    }

    // The peaks of the branch currents that the block's points decide.
    void PeakCandidates(std::size_t start, std::size_t n, std::vector<TCandidate>& cands) const {
        for (std::size_t k = std::max<std::size_t>(start, 2); k < start + n; ++k) {
            const TRecord &a = At(k - 2), &m = At(k - 1), &c = At(k);
            if (!a.P.Solved() || !m.P.Solved() || !c.P.Solved()) continue;
            const Extended floor =
                kNoiseFloor * std::max({a.CurrentScale, m.CurrentScale, c.CurrentScale});
            for (std::size_t i = 0; i < st_.Branches.size(); ++i) {
                // Not below either neighbour, and clearly above one: a peak between two samples
                // of (nearly) the same height, as a curve symmetric in log ω gives, is found
                // from both.
                const Extended h = m.Mag[i], before = a.Mag[i], after = c.Mag[i];
                const Extended margin = std::max(kPeakMargin * h, floor);
                if (!(h > 0 && h >= before && h >= after &&
                      (h - before > margin || h - after > margin)))
                    continue;
                TCandidate cand;
                cand.R = {omega_[k - 1], st_.Branches[i], TResonanceKind::CurrentMaximum, -1};
                cand.Lo = k - 2;
                cand.Hi = k;
                cand.Watch = i;
                cands.push_back(std::move(cand));
            }
        }
    }

    // A candidate narrowed on its own, with its point where it lies between the range's.
    void Narrow(TWorker& w, TCandidate& c) const {
        if (c.Lo == c.Hi) return;
        const Extended lo = omega_[c.Lo], hi = omega_[c.Hi];
        const TUklad& u = st_.U;
        Extended r = 0;
        if (c.R.Kind == TResonanceKind::CurrentMaximum) {
            const int32_t b = c.R.Branch;
            std::vector<std::pair<int32_t, Extended>> loops;
            for (std::size_t l = 0; l < u.Oczka.size(); ++l)
                for (std::size_t p = 0; p < u.Oczka[l].size(); ++p)
                    if (u.Oczka[l][p] == b)
                        loops.emplace_back(static_cast<int32_t>(l),
                                           w.Main.Signs()[static_cast<int32_t>(l)][p]);
            const Extended t3[3] = {std::log(lo), std::log(omega_[c.Lo + 1]), std::log(hi)};
            Extended m3[3];
            for (std::size_t k = 0; k < 3; ++k) m3[k] = CAbs(At(c.Lo + k).P.Current[c.Watch]);
            // Points far apart tell too little of which top they sampled: Brent's search there.
            if (std::log(hi / lo) <= kSlopeBracket)
                r = PeakOmegaBySlope(w, b, loops, lo, hi, t3, m3);
            if (!(r > 0)) r = PeakOmega(w, b, lo, hi);
        } else if (c.R.Kind == TResonanceKind::Reactance) {
            const int32_t b = c.R.Branch;
            r = RefineZero(lo, hi, ReactanceValue(u, b, lo), ReactanceValue(u, b, hi),
                           [&](Extended x) { return ReactanceValue(u, b, x); });
        } else {
            auto f = [&](Extended x) {
                w.CheckCancel();
                return InputAt(st_, w, c.Watch, x, false);
            };
            const Extended fLo = f(lo), fHi = f(hi);
            // The signs at the points came from unrefined solutions: refined, they must still
            // differ.
            if (!(fLo * fHi < 0)) {
                c.Dropped = true;
                return;
            }
            r = RefineZero(lo, hi, fLo, fHi, f);
        }
        r = static_cast<double>(r);
        if (!(r > lo && r < hi)) {
            // Closer to a point of the range than a double resolves: that point.
            c.R.Omega = std::fabs(std::log(r / lo)) <= std::fabs(std::log(hi / r)) ? lo : hi;
            return;
        }
        c.R.Omega = r;
        c.Between = true;
        TAcSolution* solved = nullptr;
        try {
            SolvePoint(st_, w, r, c.P, solved);
        } catch (const EAmpernikError&) {
            // Kept as a refused point, as on the range.
        }
        ClearFpuErrors();
    }

    // A current maximum where the branch has another resonance is that resonance; the others
    // are listed in the order found, each point once.
    void Accept(std::vector<TCandidate>& cands) {
        std::stable_partition(cands.begin(), cands.end(), [](const TCandidate& c) {
            return c.R.Kind != TResonanceKind::CurrentMaximum;
        });
        const auto byOmega = [](const TResonance& r, Extended w) { return r.Omega < w; };
        for (TCandidate& c : cands) {
            if (c.Dropped) continue;
            if (c.R.Kind == TResonanceKind::CurrentMaximum) {
                bool same = false;
                for (auto it = std::lower_bound(found_.begin(), found_.end(),
                                                c.R.Omega * (1 - 2 * kSameResonance), byOmega);
                     it != found_.end() && it->Omega <= c.R.Omega * (1 + 2 * kSameResonance); ++it)
                    same = same || SameResonance(*it, c.R);
                if (same) continue;
            }
            if (c.Between) {
                // Two resonances a rounding apart (a branch's X = 0 and its source's input
                // resonance) share one point.
                const auto pos =
                    std::lower_bound(between_.begin(), between_.end(), c.P.Omega,
                                     [](const TSweepPoint& p, Extended w) { return p.Omega < w; });
                const Extended close = kSharedPoint * c.P.Omega;
                if (pos != between_.end() && pos->Omega - c.P.Omega <= close)
                    c.R.Omega = pos->Omega;
                else if (pos != between_.begin() && c.P.Omega - std::prev(pos)->Omega <= close)
                    c.R.Omega = std::prev(pos)->Omega;
                else
                    between_.insert(pos, std::move(c.P));
            }
            found_.insert(std::lower_bound(found_.begin(), found_.end(), c.R.Omega, byOmega), c.R);
        }
    }

    // Points taken out of the sweep to be handed on, in their order: each narrowed point before
    // the range's point above it.
    struct TBatch {
        std::vector<TRecord> Held;
        std::vector<TSweepPoint> Between;
    };

    // All held points but the last `keep`, with the narrowed points below them (all of them
    // when none is kept).
    TBatch Detach(std::size_t keep) {
        TBatch b;
        const std::size_t n = held_.size() > keep ? held_.size() - keep : 0;
        std::size_t bi = 0;
        if (keep == 0)
            bi = between_.size();
        else if (n > 0)
            while (bi < between_.size() && between_[bi].Omega < held_[n - 1].P.Omega) ++bi;
        b.Between.assign(
            std::make_move_iterator(between_.begin()),
            std::make_move_iterator(between_.begin() + static_cast<std::ptrdiff_t>(bi)));
        b.Held.assign(std::make_move_iterator(held_.begin()),
                      std::make_move_iterator(held_.begin() + static_cast<std::ptrdiff_t>(n)));
        between_.erase(between_.begin(), between_.begin() + static_cast<std::ptrdiff_t>(bi));
        held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
        heldFirst_ += n;
        return b;
    }

    void Emit(const TBatch& b) {
        std::size_t bi = 0;
        for (const TRecord& r : b.Held) {
            for (; bi < b.Between.size() && b.Between[bi].Omega < r.P.Omega; ++bi)
                emitter_.Emit(b.Between[bi], nullptr);
            emitter_.Emit(r.P, r.Error);
        }
        for (; bi < b.Between.size(); ++bi) emitter_.Emit(b.Between[bi], nullptr);
    }

    // Hands batches on on a thread of its own, so that writing a block's points out (number
    // formatting above all) goes on while the next block is solved; the sink is called one
    // point at a time, in order, as before. A throw out of the sink is rethrown on Wait.
    class TWriter {
    public:
        explicit TWriter(TSweepRun& run) : run_(run) {}
        ~TWriter() {
            if (thread_.joinable()) thread_.join();
        }
        TWriter(const TWriter&) = delete;
        TWriter& operator=(const TWriter&) = delete;
        void Start(TBatch batch) {
            Wait();
            batch_ = std::move(batch);
            try {
                thread_ = std::thread([this] {
                    try {
                        run_.Emit(batch_);
                    } catch (...) {
                        fault_ = std::current_exception();
                    }
                });
            } catch (const std::system_error&) {
                run_.Emit(batch_);  // no thread to be had: written here
            }
        }
        void Wait() {
            if (thread_.joinable()) thread_.join();
            if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
        }

    private:
        TSweepRun& run_;
        TBatch batch_;
        std::thread thread_;
        std::exception_ptr fault_;
    };

    // The resonances in ω order, then by branch and kind. A current maximum found apart from
    // its branch's resonance there (a run of zeros decided later) is still that resonance.
    std::vector<TResonance> Listed() {
        std::stable_sort(found_.begin(), found_.end(),
                         [](const TResonance& a, const TResonance& b) {
                             if (a.Omega != b.Omega) return a.Omega < b.Omega;
                             if (a.Branch != b.Branch) return a.Branch < b.Branch;
                             return a.Kind < b.Kind;
                         });
        auto other = [&](std::size_t j, const TResonance& r) {
            return found_[j].Kind != TResonanceKind::CurrentMaximum && SameResonance(found_[j], r);
        };
        std::vector<TResonance> list;
        for (std::size_t i = 0; i < found_.size(); ++i) {
            const TResonance& r = found_[i];
            bool same = false;
            if (r.Kind == TResonanceKind::CurrentMaximum) {
                const Extended near = 2 * kSameResonance * r.Omega;
                for (std::size_t j = i; j-- > 0 && found_[j].Omega >= r.Omega - near && !same;)
                    same = other(j, r);
                for (std::size_t j = i + 1;
                     j < found_.size() && found_[j].Omega <= r.Omega + near && !same; ++j)
                    same = other(j, r);
            }
            if (!same) list.push_back(r);
        }
        return list;
    }

    const TAcEquations check_;
    TSweepSetup st_;
    const std::vector<Extended> omega_;
    TPool pool_;
    TEmitter emitter_;
    TSweepSink& sink_;
    std::vector<TRecord> held_;  // points not yet handed on: the last two of a block, then the next
    std::size_t heldFirst_ = 0;  // the range point held_[0] is
    std::vector<TSweepPoint> between_;  // narrowed points not yet handed on, ascending
    std::vector<TResonance> found_;     // ascending in ω
    std::vector<TSignWatch> xWatch_, qWatch_;
};

}  // namespace

void RunSweep(const TUklad& u, const TSweepOptions& o, TSweepSink& sink,
              const TSweepControl& control) {
    TSweepRun run(u, o, sink, control);
    run.Run();
}

namespace {

class TCollector : public TSweepSink {
public:
    explicit TCollector(TSweep& sw) : sw_(sw) {}
    void Begin(const std::vector<int32_t>& branches) override {
        for (int32_t b : branches) {
            TSweepBranch br;
            br.Branch = b;
            sw_.Branches.push_back(std::move(br));
        }
    }
    void Point(const TSweepPoint& p) override {
        sw_.Omega.push_back(p.Omega);
        sw_.Failure.push_back(p.Failure);
        for (std::size_t i = 0; i < sw_.Branches.size(); ++i) {
            TSweepBranch& br = sw_.Branches[i];
            br.Current.push_back(p.Current[i]);
            br.Voltage.push_back(p.Voltage[i]);
            br.Impedance.push_back(p.Impedance[i]);
        }
    }
    void End(const std::vector<TResonance>& resonances) override { sw_.Resonances = resonances; }

private:
    TSweep& sw_;
};

}  // namespace

TSweep RunSweep(const TUklad& u, const TSweepOptions& o, const TSweepControl& control) {
    TSweep sw;
    TCollector collector(sw);
    RunSweep(u, o, collector, control);
    sw.RangePoints = SweepOmegas(o).size();
    return sw;
}
