#include "analysis/Sweep.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "analysis/AnalysisTexts.h"
#include "analysis/ObwodyU.h"
#include "platform/Errors.h"

namespace {

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
// A sample is a peak when it stands above both neighbours by more than rounding could make.
constexpr Extended kPeakMargin = 1e-9L;
// Resonances of one branch this close are one, listed once (a current maximum at the branch's
// own X = 0 is that resonance).
constexpr Extended kSameResonance = 1e-6L;

bool HasReactances(const TUklad& u, int32_t b) {
    bool l = false, c = false;
    for (int32_t e : u.Galezie[b].Elementy) {
        const TElement* el = u.Elementy[e].get();
        l = l || el->Kind() == TElementKind::Cewka;
        c = c || el->Kind() == TElementKind::Kondensator;
    }
    return l && c;
}

int Sign(Extended x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

// Sign of the reactance of branch b at ω; 2 where it cannot be formed (a capacitor whose
// reactance overflows there), which matches no other sign.
int ReactanceSign(const TUklad& u, int32_t b, Extended w) {
    try {
        return Sign(BranchImpedanceAC(u, b, w).im);
    } catch (const EAmpernikError&) {
        ClearFpuErrors();
        return 2;
    }
}

// ω where the reactance of branch b, of sign sLo at lo and the opposite at hi, is 0: halved
// until the two ends are neighbouring numbers.
Extended BisectReactance(const TUklad& u, int32_t b, Extended lo, Extended hi, int sLo) {
    for (int it = 0; it < 256; ++it) {
        const Extended mid = lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi)) break;
        const int s = ReactanceSign(u, b, mid);
        if (s == 0) return mid;
        if (s == 2) break;
        if (s == sLo)
            lo = mid;
        else
            hi = mid;
    }
    return lo + (hi - lo) / 2;
}

// ω of the largest |I| of branch b within [a, c] (a peak sampled inside): Brent's search,
// parabolic steps through the last three points with golden-section steps where those do not
// shrink the bracket, until it is kResonanceTolerance of its ω wide. Some 15 solves instead of
// golden section's 40.
Extended PeakOmega(TAcEquations& eq, int32_t b, Extended a, Extended c) {
    TAcSolution s;
    auto f = [&](Extended w) -> Extended {  // minimised: -|I|
        try {
            eq.Solve(w, s);
            return -CAbs(s.Prady[b]);
        } catch (const EAmpernikError&) {
            return 1;
        }
    };
    const Extended golden = (3 - std::sqrt(5.0L)) / 2;
    Extended x = a + golden * (c - a), w = x, v = x;
    Extended fx = f(x), fw = fx, fv = fx;
    Extended d = 0, e = 0;
    for (int it = 0; it < 200; ++it) {
        const Extended xm = (a + c) / 2;
        const Extended tol1 = kResonanceTolerance / 4 * std::fabs(x);
        const Extended tol2 = 2 * tol1;
        if (std::fabs(x - xm) <= tol2 - (c - a) / 2) break;
        bool parabolic = false;
        if (std::fabs(e) > tol1) {
            const Extended r = (x - w) * (fx - fv);
            Extended q = (x - v) * (fx - fw);
            Extended p = (x - v) * q - (x - w) * r;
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
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : c) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    ClearFpuErrors();
    return x;
}

// Runs job(equations, i) for i = 0 .. count - 1 on a few threads, each with equations of its
// own (they hold the matrix they solve in). The points are independent and every one is solved
// by the same code whichever thread takes it, so the results do not depend on the threads; the
// floating-point flags are each thread's own. A throw out of a job is rethrown here.
template <class Job>
void ForEachPoint(const TUklad& u, std::size_t count, Job job) {
    // Below this many solves per thread, starting threads costs more than it saves.
    constexpr std::size_t kPerThread = 32;
    const std::size_t hw = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads =
        std::min({hw, std::size_t{8}, (count + kPerThread - 1) / kPerThread});
    std::atomic<std::size_t> next{0};
    std::exception_ptr fault;
    std::mutex faultMutex;
    auto work = [&](TAcEquations& eq) {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) job(eq, i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(faultMutex);
            if (!fault) fault = std::current_exception();
            next = count;
        }
    };
    TAcEquations own(u);
    if (threads <= 1) {
        work(own);
    } else {
        std::vector<std::thread> pool;
        pool.reserve(threads - 1);
        auto start = [&] {
            pool.emplace_back([&] {
                try {
                    TAcEquations eq(u);
                    work(eq);
                } catch (...) {
                    const std::lock_guard<std::mutex> lock(faultMutex);
                    if (!fault) fault = std::current_exception();
                    next = count;
                }
            });
        };
        // A thread the system cannot make (no memory for its stack) leaves its share to the
        // others; the throw must not pass the joinable threads, whose destructors would end
        // the process.
        try {
            for (std::size_t t = 1; t < threads; ++t) start();
        } catch (const std::system_error&) {
        }
        work(own);
        for (std::thread& t : pool) t.join();
    }
    ClearFpuErrors();
    if (fault) std::rethrow_exception(fault);
}

}  // namespace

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

TSweep RunSweep(const TUklad& u, const TSweepOptions& o) {
    // Refuses what no ω can mend (no loops, a bad loop) before anything else.
    { const TAcEquations check(u); }
    const int32_t branches = static_cast<int32_t>(u.Galezie.size());
    std::vector<int32_t> chosen = o.Branches;
    if (chosen.empty())
        for (int32_t b = 0; b < branches; ++b) chosen.push_back(b);
    for (int32_t b : chosen)
        if (b < 0 || b >= branches)
            throw ECircuitError(
                Text(TAnalysisText::NoSuchBranch, {std::to_string(int64_t{b} + 1)}));

    TSweep sw;
    sw.Omega = SweepOmegas(o);
    const std::size_t K = sw.Omega.size();
    sw.Failure.assign(K, std::string());
    for (int32_t b : chosen) {
        TSweepBranch br;
        br.Branch = b;
        br.Current.resize(K);
        br.Voltage.resize(K);
        br.Impedance.resize(K);
        sw.Branches.push_back(std::move(br));
    }
    std::vector<std::exception_ptr> errors(K);
    ForEachPoint(u, K, [&](TAcEquations& eq, std::size_t k) {
        TAcSolution s;
        try {
            eq.Solve(sw.Omega[k], s);
            for (TSweepBranch& br : sw.Branches) {
                br.Current[k] = s.Prady[br.Branch];
                br.Voltage[k] = s.Napiecia[br.Branch];
                br.Impedance[k] = s.Impedancje[br.Branch];
            }
        } catch (const EAmpernikError& e) {
            errors[k] = std::current_exception();
            sw.Failure[k] = e.what();
            ClearFpuErrors();
            for (TSweepBranch& br : sw.Branches)
                br.Current[k] = br.Voltage[k] = br.Impedance[k] = {kNaN, kNaN};
        }
    });
    if (std::all_of(errors.begin(), errors.end(), [](const auto& e) { return bool(e); }))
        std::rethrow_exception(errors.front());

    // Candidates first, each refined on its own.
    struct Peak {
        std::size_t Branch, K;  // position in sw.Branches; the sample at the peak
        Extended Omega = 0;
    };
    std::vector<Peak> peaks;
    std::vector<std::vector<TResonance>> found(sw.Branches.size());
    for (std::size_t i = 0; i < sw.Branches.size(); ++i) {
        const TSweepBranch& br = sw.Branches[i];
        const int32_t b = br.Branch;
        if (HasReactances(u, b)) {
            // The branch's reactance at every ω: it needs no solve, so failed points count too.
            std::vector<int> sx(K);
            for (std::size_t k = 0; k < K; ++k) sx[k] = ReactanceSign(u, b, sw.Omega[k]);
            for (std::size_t k = 0; k < K; ++k) {
                if (sx[k] == 0)
                    found[i].push_back({sw.Omega[k], b, TResonanceKind::Reactance});
                else if (k + 1 < K && sx[k] != 2 && sx[k + 1] == -sx[k])
                    found[i].push_back({BisectReactance(u, b, sw.Omega[k], sw.Omega[k + 1], sx[k]),
                                        b, TResonanceKind::Reactance});
            }
        }
        for (std::size_t k = 1; k + 1 < K; ++k) {
            if (!sw.Solved(k - 1) || !sw.Solved(k) || !sw.Solved(k + 1)) continue;
            // Not below either neighbour, and clearly above one: a peak between two samples of
            // (nearly) the same height, as a curve symmetric in log ω gives, is found from both.
            const Extended m = CAbs(br.Current[k]);
            const Extended before = CAbs(br.Current[k - 1]), after = CAbs(br.Current[k + 1]);
            if (m >= before && m >= after &&
                (m > before * (1 + kPeakMargin) || m > after * (1 + kPeakMargin)))
                peaks.push_back({i, k});
        }
    }
    ForEachPoint(u, peaks.size(), [&](TAcEquations& eq, std::size_t p) {
        Peak& pk = peaks[p];
        pk.Omega =
            PeakOmega(eq, sw.Branches[pk.Branch].Branch, sw.Omega[pk.K - 1], sw.Omega[pk.K + 1]);
    });
    for (const Peak& pk : peaks) {
        std::vector<TResonance>& list = found[pk.Branch];
        // Found twice (from both samples of a peak), or the branch's own X = 0.
        bool same = false;
        for (const TResonance& r : list)
            same = same || std::fabs(r.Omega - pk.Omega) <= kSameResonance * pk.Omega;
        if (!same)
            list.push_back(
                {pk.Omega, sw.Branches[pk.Branch].Branch, TResonanceKind::CurrentMaximum});
    }
    for (const auto& list : found)
        sw.Resonances.insert(sw.Resonances.end(), list.begin(), list.end());
    std::stable_sort(sw.Resonances.begin(), sw.Resonances.end(),
                     [](const TResonance& a, const TResonance& b) {
                         return a.Omega < b.Omega || (a.Omega == b.Omega && a.Branch < b.Branch);
                     });
    return sw;
}
