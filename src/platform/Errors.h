#pragma once
// Error classes of the program. Each carries the exact text the user sees in the error box;
// the window's general error handler shows what() and goes on with the next event.
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/ExtendedBits.h"

// Base of every error a user command can end with.
class EAmpernikError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Floating-point errors (invalid operation, division by zero, overflow). Where the program
// knows the cause it is given in the program's language before the platform's text: "Pojemność C2
// wynosi 0: dzielenie przez zero (Floating point division by zero)".
class EMathError : public EAmpernikError {
public:
    using EAmpernikError::EAmpernikError;

protected:
    static std::string WithReason(const std::string& reason, const char* text) {
        return reason.empty() ? std::string(text) : reason + " (" + text + ")";
    }
};
class EInvalidOp : public EMathError {
public:
    explicit EInvalidOp(const std::string& reason = {})
        : EMathError(WithReason(reason, "Invalid floating point operation")) {}
};
class EZeroDivide : public EMathError {
public:
    explicit EZeroDivide(const std::string& reason = {})
        : EMathError(WithReason(reason, "Floating point division by zero")) {}
};
class EOverflow : public EMathError {
public:
    explicit EOverflow(const std::string& reason = {})
        : EMathError(WithReason(reason, "Floating point overflow")) {}
};

// A text that is not a number: "'%s' is not a valid floating point value".
class EConvertError : public EAmpernikError {
public:
    explicit EConvertError(const std::string& text)
        : EAmpernikError("'" + text + "' is not a valid floating point value") {}
};

// File input/output errors with the runtime's texts ("Read beyond end of file", ...).
class EInOutError : public EAmpernikError {
public:
    using EAmpernikError::EAmpernikError;
    // A circuit file that ends too early.
    static EInOutError ReadBeyondEnd();
    // The runtime's text for a system error number ("File not found", "File access denied",
    // "Disk full", ..., otherwise "I/O error <n>").
    static EInOutError FromErrno(int err);
};

// A circuit file whose contents cannot form a valid circuit; the message says why.
class EFileFormatError : public EAmpernikError {
public:
    using EAmpernikError::EAmpernikError;
};

// A circuit the analyses refuse before any arithmetic (for example a loop naming a branch that
// no longer exists); the message names the loop.
class ECircuitError : public EAmpernikError {
public:
    using EAmpernikError::EAmpernikError;
};

// Floating-point faults. Where they arise the arithmetic notes them explicitly (a division by
// zero before it happens, a non-finite result after it): that works the same on every platform,
// WebAssembly included, which keeps no floating-point flags. Where the platform has the flags,
// they are read as well, as a net under what the explicit checks cover. A command clears the
// faults when it starts and checks them where an error abandons the operation; CheckFpuErrors
// throws the matching error and clears them. With a reason, the error's text is the reason
// followed by the platform's text in brackets.
inline constexpr int kFpuInvalid = 1;
inline constexpr int kFpuZeroDivide = 2;
inline constexpr int kFpuOverflow = 4;

void ClearFpuErrors();
void CheckFpuErrors(const std::string& reason = {});
// The faults raised since the last clear (kFpu* bits), left raised.
int RaisedFpuErrors();
void RaiseFpuErrors(int faults);
// Throws the error of the first of `faults` (invalid operation, then division by zero, then
// overflow) with the reason, after clearing them all; nothing when `faults` is 0.
void ThrowFpuError(int faults, const std::string& reason);

// A non-finite value as the fault that made it: NaN an invalid operation, an infinity an
// overflow (a division by zero is noted where it is divided).
inline void NoteFpuResult(long double v) {
    // Classified, not compared: arithmetic on an infinity would raise a flag of its own.
    if (!IsFiniteExtended(v)) RaiseFpuErrors(std::isnan(v) ? kFpuInvalid : kFpuOverflow);
}
// a / b, noting a division by zero (0 / 0 an invalid operation) as the hardware would flag it.
inline long double CheckedDivide(long double a, long double b) {
    if (b == 0) RaiseFpuErrors(a == 0 || std::isnan(a) ? kFpuInvalid : kFpuZeroDivide);
    const long double q = a / b;
    NoteFpuResult(q);
    return q;
}
