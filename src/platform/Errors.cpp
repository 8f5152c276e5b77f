#include "platform/Errors.h"

#include <cfenv>

void ClearFpuErrors() { std::feclearexcept(FE_ALL_EXCEPT); }

void CheckFpuErrors() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0) return;
    std::feclearexcept(FE_ALL_EXCEPT);
    // When several flags are up, the invalid operation is reported first: 0/0 raises only it,
    // and a later overflow is usually a consequence of the first fault.
    if (raised & FE_INVALID) throw EInvalidOp();
    if (raised & FE_DIVBYZERO) throw EZeroDivide();
    throw EOverflow();
}
