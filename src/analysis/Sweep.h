#pragma once
// Frequency characteristics: the circuit solved with its loops at many angular frequencies,
// each point exactly as SolveAC solves it, and the resonances found between the points.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Uklad.h"

struct TSweepOptions {
    Extended From = 0, To = 0;      // ω range in rad/s, From < To
    int32_t Points = 200;           // at least 2, both ends included
    bool Linear = false;            // evenly spaced ω instead of evenly spaced log ω
    std::vector<int32_t> Branches;  // indices from 0 of the branches to collect; empty: all
};

inline constexpr int32_t kSweepDefaultPoints = 200;
inline constexpr int32_t kSweepMaxPoints = 100000;
// Relative width in ω to which a resonance is narrowed.
inline constexpr Extended kResonanceTolerance = 1e-9L;

enum class TResonanceKind {
    Reactance,       // the branch's reactance changes sign: X = 0 (voltage resonance)
    CurrentMaximum,  // the branch current's magnitude has a local maximum
};

struct TResonance {
    Extended Omega = 0;
    int32_t Branch = 0;  // index from 0
    TResonanceKind Kind = TResonanceKind::Reactance;
};

struct TSweepBranch {
    int32_t Branch = 0;  // index from 0
    // One entry per ω; a point the analysis refused holds NaN.
    std::vector<TComplex> Current, Voltage, Impedance;
};

struct TSweep {
    std::vector<Extended> Omega;
    // Per ω: empty when solved, else the analysis' message (e.g. a singular system at an exact
    // resonance of an ideal LC loop).
    std::vector<std::string> Failure;
    std::vector<TSweepBranch> Branches;
    std::vector<TResonance> Resonances;  // ascending in ω, then by branch

    bool Solved(std::size_t k) const { return Failure[k].empty(); }
};

// The ω of a sweep: From and To included, each a double, so that its shortest decimal text
// reads back as the very ω solved. Throws ECircuitError (Polish) for a range it cannot use.
std::vector<Extended> SweepOmegas(const TSweepOptions& o);

// Sweeps the circuit with its loops. A circuit the analysis refuses at every ω is refused with
// that message; points refused singly are kept as failures. Branch indices must exist
// (ECircuitError otherwise). The circuit is not changed.
TSweep RunSweep(const TUklad& u, const TSweepOptions& o);

// The default range: two decades either side of ω.
inline Extended SweepDefaultFrom(Extended w) {
    return w / 100;
}
inline Extended SweepDefaultTo(Extended w) {
    return w * 100;
}
