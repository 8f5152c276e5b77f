#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Numbers.h"

namespace {
template <class E>
void ExpectFpuError(Extended (*op)(Extended, Extended), Extended a, Extended b, const char* text) {
    volatile Extended va = a, vb = b;
    ClearFpuErrors();
    volatile Extended r = op(va, vb);  // stored, so the faulting operation stays
    (void)r;
    try {
        CheckFpuErrors();
        ADD_FAILURE() << "no error for " << text;
    } catch (const E& e) {
        EXPECT_STREQ(e.what(), text);
    }
}
}  // namespace

TEST(Errors, FloatingPointFlagsBecomeErrors) {
    ExpectFpuError<EInvalidOp>([](Extended a, Extended b) { return a / b; }, 0, 0,
                               "Invalid floating point operation");
    ExpectFpuError<EZeroDivide>([](Extended a, Extended b) { return a / b; }, 1, 0,
                                "Floating point division by zero");
    ExpectFpuError<EOverflow>([](Extended a, Extended b) { return a * b; }, 1e4000L, 1e4000L,
                              "Floating point overflow");
    // Underflow and inexact results pass silently.
    volatile Extended tiny = 1e-4000L;
    ClearFpuErrors();
    volatile Extended r = tiny * tiny / 3;
    (void)r;
    EXPECT_NO_THROW(CheckFpuErrors());
}

TEST(Errors, InputOutputTexts) {
    EXPECT_STREQ(EInOutError::ReadBeyondEnd().what(),
                 "Plik układu jest niepełny (Read beyond end of file)");
    EXPECT_STREQ(EInOutError::FromErrno(ENOENT).what(), "File not found");
    EXPECT_STREQ(EInOutError::FromErrno(EACCES).what(), "File access denied");
    EXPECT_STREQ(EInOutError::FromErrno(ENOSPC).what(), "Disk full");
    EXPECT_STREQ(EInOutError::FromErrno(EMFILE).what(), "Too many open files");
    EXPECT_STREQ(EInOutError::FromErrno(EIO).what(), ("I/O error " + std::to_string(EIO)).c_str());
    EXPECT_STREQ(EConvertError("1,2,3").what(), "'1,2,3' is not a valid floating point value");
}
