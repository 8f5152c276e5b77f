/*
 * Turns two low-level failure signals, the floating-point status flags and system error numbers,
 * into the program's exceptions. ClearFpuErrors and CheckFpuErrors share the thread's flags, so a
 * check reports whatever was raised since the last clear. The EInOutError functions return the
 * exception and leave the throw to their caller.
 */
#include "platform/Errors.h"

#include <cerrno>
#include <cfenv>

#include "platform/PlatformTexts.h"

void ClearFpuErrors() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void CheckFpuErrors(const std::string& reason) {
    // Inexact and underflow are left out because ordinary rounding raises them; if only those are
    // up, the function returns without clearing them.
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0) return;
    std::feclearexcept(FE_ALL_EXCEPT);
    // When several flags are up, the invalid operation is reported first: 0/0 raises only it,
    // and a later overflow is usually a consequence of the first fault.
    if (raised & FE_INVALID) throw EInvalidOp(reason);
    if (raised & FE_DIVBYZERO) throw EZeroDivide(reason);
    // Only overflow is left of the three flags tested.
    throw EOverflow(reason);
}

EInOutError EInOutError::FromErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return EInOutError("File not found");
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EBUSY:
        case ETXTBSY:
            return EInOutError("File access denied");
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return EInOutError("Disk full");
        case EMFILE:
        case ENFILE:
            return EInOutError("Too many open files");
        case ENAMETOOLONG:
        case EINVAL:
            return EInOutError("Invalid filename");
        default:
            return EInOutError("I/O error " + std::to_string(err));
    }
}

EInOutError EInOutError::ReadBeyondEnd() {
    return EInOutError(std::string(Text(TPlatformText::CircuitFileIncomplete)) +
                       " (Read beyond end of file)");
}
