#pragma once
// AddressSanitizer reserves terabytes of shadow address space, so an address-space limit (the
// out-of-memory tests) cannot apply under it. GCC and clang announce it differently.
#if defined(__SANITIZE_ADDRESS__)
#define AMPERNIK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AMPERNIK_UNDER_ASAN 1
#endif
#endif
