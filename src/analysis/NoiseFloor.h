#pragma once
// Rounding noise of a solution told apart from values: a component smaller than 1e-12 of the
// largest magnitude of its quantity in the circuit is zero for every printed text, sign, arrow,
// phase and branch character.
#include "analysis/Analysis.h"
#include "model/Uklad.h"
#include "platform/Complex.h"

inline constexpr Extended kNoiseFloor = 1e-12L;

// The largest magnitudes in circuit u and its analysis a: currents (branch currents and current
// sources), voltages (branch voltages, source values, current-source and capacitor voltages) and
// impedances.
struct TResultScale {
    Extended I = 0;
    Extended U = 0;
    Extended Z = 0;
};
TResultScale ResultScale(const TUklad& u, const TAnalysis& a);

// v, or 0 when |v| is below the floor of `scale`.
Extended Cleaned(Extended v, Extended scale);
// Each part on its own.
TComplex Cleaned(TComplex v, Extended scale);

// One reference direction per branch, the current's: +1 along the branch's point order when the
// (cleaned) current's real part is positive, or it is zero and the imaginary part is not
// negative; -1 otherwise. Current, voltage and the arrow of a branch are all taken in it.
Extended ReferenceSign(TComplex cleanedCurrent);

// v taken in the direction `sign` (+1 or -1).
inline TComplex Oriented(TComplex v, Extended sign) {
    return TComplex{v.re * sign, v.im * sign};
}
