#pragma once
// Frequency characteristics: the circuit solved with its loops at many angular frequencies,
// each point exactly as the AC analysis solves it, and the resonances found between the points,
// each of them a point of the characteristics as well. The points are handed on in ascending ω
// while the sweep runs, a block at a time, so that what a sweep holds does not grow with its
// points; RunSweep(u, o) collects them for the report pages.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Uklad.h"

struct TSweepOptions {
    Extended From = 0, To = 0;  // ω range in rad/s, From < To
    int32_t Points = 200;       // at least 2, both ends included
    bool Linear = false;        // evenly spaced ω instead of evenly spaced log ω
    // Indices from 0 of the branches to collect, in this order; a branch named twice is swept
    // once, where it is first named. Empty: all.
    std::vector<int32_t> Branches;
    // The ω the circuit was computed at: a point of the sweep too when it lies inside the range
    // (0: none), so that the curves pass through the values of the results sheet.
    Extended Computed = 0;
};

inline constexpr int32_t kSweepDefaultPoints = 200;
inline constexpr int32_t kSweepMaxPoints = 100000;
// Relative width in ω to which a current maximum is narrowed where its slope cannot be (the
// slope's zero is found to 1e-12 of ω); the zeros of a reactance are narrowed to the last digit
// of the double they are given as.
inline constexpr Extended kResonanceTolerance = 1e-9L;

enum class TResonanceKind {
    Reactance,       // the branch's own reactance changes sign: X = 0 (series resonance)
    Input,           // the impedance a source on the branch sees, the other sources set to zero,
                     // has no reactance (the source's current in phase with its voltage)
    CurrentMaximum,  // the branch current's magnitude has a local maximum
};

struct TResonance {
    Extended Omega = 0;  // a double, and a point of the sweep
    int32_t Branch = 0;  // index from 0
    TResonanceKind Kind = TResonanceKind::Reactance;
    int32_t Element = -1;  // Input: the source, index from 0 in Elementy; otherwise -1
};

// One point: the branches' values in the order of the swept branches; a point the analysis
// refused holds NaN and its message.
struct TSweepPoint {
    Extended Omega = 0;
    std::string Failure;  // empty when solved
    std::vector<TComplex> Current, Voltage, Impedance;

    bool Solved() const { return Failure.empty(); }
};

// Takes a sweep as it is computed: Begin once, before the first point, with the swept branches
// (indices from 0, each once); then every point in ascending ω; End with the resonances,
// ascending in ω, then by branch. A sweep that fails or is cancelled stops calling; nothing is
// called when the circuit is refused at every point. The calls come one at a time, in that
// order, but not all from the calling thread: the points are handed on from a thread of the
// sweep's own while it solves the next ones (Begin and Point; End from the calling thread).
class TSweepSink {
public:
    virtual ~TSweepSink() = default;
    virtual void Begin(const std::vector<int32_t>& branches) = 0;
    virtual void Point(const TSweepPoint& p) = 0;
    virtual void End(const std::vector<TResonance>& resonances) = 0;
};

// How a caller watches and stops a long sweep, without the sweep knowing where the request
// comes from (a key, a button, a signal handler that sets the flag).
struct TSweepControl {
    // Called on the calling thread as points are solved: points of the range done, of all.
    std::function<void(std::size_t done, std::size_t total)> Progress;
    // Once set, the sweep stops at its next solve and throws ESweepCancelled.
    const std::atomic<bool>* Cancel = nullptr;
};

// A sweep stopped through TSweepControl::Cancel; the message says so in the program's language.
class ESweepCancelled : public std::runtime_error {
public:
    ESweepCancelled();
};

// The collected sweep, as the report pages draw it.
struct TSweepBranch {
    int32_t Branch = 0;  // index from 0
    // One entry per ω; a point the analysis refused holds NaN.
    std::vector<TComplex> Current, Voltage, Impedance;
};

struct TSweep {
    std::vector<Extended> Omega;  // the range's points and the resonances', ascending
    // Per ω: empty when solved, else the analysis' message (e.g. a singular system at an exact
    // resonance of an ideal LC loop).
    std::vector<std::string> Failure;
    std::vector<TSweepBranch> Branches;
    std::vector<TResonance> Resonances;  // ascending in ω, then by branch
    std::size_t RangePoints = 0;         // the points of the range asked for

    bool Solved(std::size_t k) const { return Failure[k].empty(); }
};

// The ω of a sweep's range: From and To included, each a double, so that its shortest decimal
// text reads back as the very ω solved. Throws ECircuitError for a range it cannot use.
std::vector<Extended> SweepOmegas(const TSweepOptions& o);

// Sweeps the circuit with its loops into `sink`. A circuit the analysis refuses at every ω is
// refused with that message; points refused singly are handed on as failures. Branch indices
// must exist (ECircuitError otherwise). The circuit is not changed. What the sweep holds at a
// time is bounded by a block of points, whatever the number of points.
void RunSweep(const TUklad& u, const TSweepOptions& o, TSweepSink& sink,
              const TSweepControl& control = {});

// The same, collected.
TSweep RunSweep(const TUklad& u, const TSweepOptions& o, const TSweepControl& control = {});

// The default range: two decades either side of ω, kept within the doubles the sweep steps
// through, so that an ω near either end of them still has a range the user need not type.
inline Extended SweepDefaultFrom(Extended w) {
    return std::clamp<Extended>(w / 100, std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max());
}
inline Extended SweepDefaultTo(Extended w) {
    return std::clamp<Extended>(w * 100, std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max());
}
