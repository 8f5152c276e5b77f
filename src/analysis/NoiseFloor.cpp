#include "analysis/NoiseFloor.h"

#include <algorithm>
#include <cmath>

namespace {

Extended Largest(const std::vector<TComplex>& a) {
    Extended m = 0;
    for (const TComplex& z : a)
        if (std::isfinite(CAbs(z))) m = std::max(m, CAbs(z));
    return m;
}

}  // namespace

TResultScale ResultScale(const TUklad& u, const TAnalysis& a) {
    TResultScale s{Largest(a.BranchCurrents), Largest(a.BranchVoltages),
                   Largest(a.BranchImpedances)};
    for (const auto& e : u.Elementy) {
        if (!e) continue;
        if (const auto* z = dynamic_cast<const TZrodlo*>(e.get()))
            if (std::isfinite(CAbs(z->Wartosc))) s.U = std::max(s.U, CAbs(z->Wartosc));
        if (const auto* j = dynamic_cast<const TZrodloPr*>(e.get()))
            if (std::isfinite(CAbs(j->Wartosc))) s.I = std::max(s.I, CAbs(j->Wartosc));
    }
    s.U = std::max(s.U, Largest(a.SourceVoltages));
    s.U = std::max(s.U, Largest(a.CapacitorVoltages));
    return s;
}

Extended Cleaned(Extended v, Extended scale) {
    return std::fabs(v) < kNoiseFloor * scale ? 0 : v;
}

TComplex Cleaned(TComplex v, Extended scale) {
    return TComplex{Cleaned(v.re, scale), Cleaned(v.im, scale)};
}

Extended ReferenceSign(TComplex i) {
    if (i.re != 0) return i.re < 0 ? -1 : 1;
    return i.im < 0 ? -1 : 1;
}
