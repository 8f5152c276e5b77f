#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/Errors.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal digits of |v|: digits[0] is the leading non-zero digit, of weight 10^exp10.
// Held inline: the formatters run for every number of a report.
struct Decimal {
    char digits[24] = {};
    int len = 0;
    int exp10 = 0;
};

// 18 digits through the library (glibc's exact conversion, ties to even), for the magnitudes
// the integer path below does not cover.
Decimal Digits18Library(Extended v) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
    Decimal d;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (IsDigit(*p)) d.digits[d.len++] = *p;
    int exp = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exp);
    d.exp10 = exp;
    return d;
}

// |v| = m * 2^e2 exactly, m < 2^64 (false where the significand does not fit in 64 bits).
bool Significand(Extended v, uint64_t& m, int& e2) {
    if constexpr (std::numeric_limits<Extended>::digits > 64) {
        return false;
    } else {
        const Extended f = std::frexp(std::fabs(v), &e2);  // [0.5, 1), exact
        m = static_cast<uint64_t>(std::ldexp(f, 64));      // an integer below 2^64, exact
        e2 -= 64;
        return true;
    }
}

// round(m * 2^e2 * 10^k) to nearest, ties to even, as the library's conversion rounds, for
// 0 <= k <= 27 (5^k below 2^63, the product within 128 bits). False when out of reach.
bool ScaledRound(uint64_t m, int e2, int k, uint64_t& q) {
    __extension__ using u128 = unsigned __int128;
    static constexpr auto kPow5 = [] {
        std::array<uint64_t, 28> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
        return p;
    }();
    const u128 prod = static_cast<u128>(m) * kPow5[static_cast<size_t>(k)];
    const int s = e2 + k;  // m * 5^k * 2^s
    if (s >= 0) {
        if (s >= 64 || (prod >> (64 - s)) != 0) return false;  // beyond 64 bits
        q = static_cast<uint64_t>(prod << s);
        return true;
    }
    const int shift = -s;
    if (shift >= 127) return false;
    const u128 r = prod >> shift;
    if (r >> 64) return false;
    const u128 rest = prod & ((static_cast<u128>(1) << shift) - 1);
    const u128 half = static_cast<u128>(1) << (shift - 1);
    q = static_cast<uint64_t>(r);
    if (rest > half || (rest == half && (q & 1))) ++q;
    return true;
}

// |v| (finite, non-zero) to 18 significant digits: all that an Extended holds, so that binary
// noise below them (2.675 stored as 2.67499999...) does not decide a later decimal rounding.
// The same digits as the library's "%.17Le", computed in integers where the scale allows.
Decimal Digits18(Extended v) {
    uint64_t m = 0;
    int e2 = 0;
    if (!Significand(v, m, e2) || m == 0) return Digits18Library(v);
    const int top = 63 - std::countl_zero(m) + e2;  // 2^top <= |v| < 2^(top+1)
    if (top < -40 || top > 60) return Digits18Library(v);
    int e10 = static_cast<int>((static_cast<int64_t>(top) * 78913) >> 18);  // floor(top lg 2)
    constexpr uint64_t kLow = 100000000000000000ULL, kHigh = 1000000000000000000ULL;
    for (int tries = 0; tries < 3; ++tries) {
        const int k = 17 - e10;
        uint64_t q = 0;
        if (k < 0 || k > 27 || !ScaledRound(m, e2, k, q)) break;
        if (q < kLow) {
            --e10;
            continue;
        }
        if (q >= kHigh) {
            ++e10;
            continue;
        }
        Decimal d;
        d.len = 18;
        d.exp10 = e10;
        for (int i = 17; i >= 0; --i, q /= 10) d.digits[i] = static_cast<char>('0' + q % 10);
        return d;
    }
    return Digits18Library(v);
}

// Keeps the first `keep` digits, rounding half away from zero on the decimal digits (as the
// classic formatting routines do). keep <= 0 may round up to one unit or down to nothing.
void RoundDigits(Decimal& d, int keep) {
    if (keep >= d.len) return;
    if (keep < 0) {
        d.len = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.len = keep;
    if (!up) return;
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        std::memmove(d.digits + 1, d.digits, static_cast<size_t>(d.len));
        d.digits[0] = '1';
        ++d.len;
        ++d.exp10;
    }
}

char DigitAt(const Decimal& d, int weight) {
    const int idx = d.exp10 - weight;
    return idx >= 0 && idx < d.len ? d.digits[idx] : '0';
}

std::string NonFinite(Extended v) {
    if (std::isnan(v)) return "NAN";
    return v > 0 ? "INF" : "-INF";
}

std::string PadLeft(std::string s, int width) {
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// Decimal weight of the leading non-zero digit of a text in the C form that passed the grammar;
// tells an overflow from an underflow when the conversion reports a range error.
long long Magnitude(const std::string& s) {
    const size_t ePos = std::min(s.find('e'), s.size());
    const std::string mant = s.substr(0, ePos);
    const size_t dot = std::min(mant.find('.'), mant.size());
    const size_t first = mant.find_first_of("123456789");
    if (first == std::string::npos) return std::numeric_limits<long long>::min();
    long long lead = first < dot ? static_cast<long long>(dot - first - 1)
                                 : -static_cast<long long>(first - dot);
    long long exp = 0;
    if (ePos < s.size()) {
        size_t j = ePos + 1;
        bool neg = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) neg = s[j++] == '-';
        for (; j < s.size(); ++j) exp = std::min(exp * 10 + (s[j] - '0'), 1000000000LL);
        if (neg) exp = -exp;
    }
    return lead + exp;
}
}  // namespace

bool TryStrToFloat(const std::string& text, Extended& value, const TNumberFormat& fmt) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    // Rebuilt in the C form ('.' separator, no '+'), so the conversion never depends on the
    // process locale.
    std::string s;
    size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') s += '-';
        ++i;
    }
    size_t digits = 0;
    bool sep = false;
    for (; i < e; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            s += c;
            ++digits;
        } else if (c == fmt.DecimalSeparator && !sep) {
            s += '.';
            sep = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        s += 'e';
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) s += text[i++];
        size_t expDigits = 0;
        for (; i < e && IsDigit(text[i]); ++i, ++expDigits) s += text[i];
        if (expDigits == 0) return false;
    }
    if (i != e) return false;

    // The conversion may raise inexact/overflow/underflow flags; they belong to no command.
    std::fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    Extended v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    if (r.ptr != s.data() + s.size()) return false;
    if (r.ec == std::errc::result_out_of_range) {
        if (Magnitude(s) > 0) return false;  // beyond the Extended range
        v = s[0] == '-' ? -0.0L : 0.0L;      // too small to hold: zero, as the FPU would
    } else if (r.ec != std::errc() || std::isinf(v)) {
        return false;
    }
    value = v;
    return true;
}

Extended StrToFloat(const std::string& text, const TNumberFormat& fmt) {
    Extended v = 0;
    if (!TryStrToFloat(text, v, fmt)) throw EConvertError(text);
    return v;
}

std::string FloatToStr(Extended value, const TNumberFormat& fmt) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0";
    Decimal d = Digits18(value);
    RoundDigits(d, 15);
    while (d.len > 1 && d.digits[d.len - 1] == '0') --d.len;
    std::string out;
    out.reserve(32);
    if (value < 0) out += '-';
    // Fixed notation for 1E-4 <= |value| < 1E15, as the classic general format does.
    if (d.exp10 >= 15 || d.exp10 < -4) {
        out += d.digits[0];
        if (d.len > 1) {
            out += fmt.DecimalSeparator;
            out.append(d.digits + 1, static_cast<size_t>(d.len - 1));
        }
        out += 'E';
        out += std::to_string(d.exp10);
        return out;
    }
    for (int w = std::max(d.exp10, 0); w >= 0; --w) out += DigitAt(d, w);
    const int last = d.exp10 - d.len + 1;  // weight of last digit
    if (last < 0) {
        out += fmt.DecimalSeparator;
        for (int w = -1; w >= last; --w) out += DigitAt(d, w);
    }
    return out;
}

std::string FormatFixed(Extended value, int width, int decimals, const TNumberFormat& fmt) {
    if (!std::isfinite(value)) return PadLeft(NonFinite(value), width);
    decimals = std::clamp(decimals, 0, 64);
    Decimal d;
    if (value != 0) {
        d = Digits18(value);
        RoundDigits(d, d.exp10 + 1 + decimals);
        if (d.len == 0) d.exp10 = 0;
    }
    const int whole = std::max(d.exp10, 0) + 1;
    const int length = (value < 0 ? 1 : 0) + whole + (decimals > 0 ? decimals + 1 : 0);
    std::string out;
    out.reserve(static_cast<size_t>(std::max(length, width)));
    if (length < width) out.append(static_cast<size_t>(width - length), ' ');
    if (value < 0) out += '-';
    for (int w = whole - 1; w >= 0; --w) out += DigitAt(d, w);
    if (decimals > 0) {
        out += fmt.DecimalSeparator;
        for (int w = -1; w >= -decimals; --w) out += DigitAt(d, w);
    }
    return out;
}

std::string FormatFloat(const std::string& format, Extended value, const TNumberFormat& fmt) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        int width = 0, decimals = 6;
        while (j < format.size() && IsDigit(format[j]) && width < 1000)
            width = width * 10 + (format[j++] - '0');
        if (j < format.size() && format[j] == '.') {
            ++j;
            decimals = 0;
            while (j < format.size() && IsDigit(format[j]) && decimals < 1000)
                decimals = decimals * 10 + (format[j++] - '0');
        }
        if (j < format.size() && format[j] == 'f') {
            out += FormatFixed(value, width, decimals, fmt);
            i = j;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string FormatC(Extended value, int digits, TCForm form) {
    // std::to_chars never looks at the locale (printf's decimal point comes from LC_NUMERIC,
    // which a Qt program sets from the environment).
    char buf[128];
    const int precision = std::clamp(form == TCForm::General ? digits : digits - 1, 0, 60);
    const auto r = std::to_chars(
        buf, buf + sizeof buf, value,
        form == TCForm::General ? std::chars_format::general : std::chars_format::scientific,
        precision);
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : std::string();
}

namespace {

constexpr int kFemto = -5, kExa = 6;

// The power of 1000 whose prefix a non-zero magnitude takes before rounding.
int PrefixGroup(Extended a) {
    return a != 0 ? std::clamp(static_cast<int>(std::floor(std::log10(a) / 3)), kFemto, kExa) : 0;
}

// "1.000" with the prefix letter of group g; more than six digits before the point (only
// possible beyond the last prefix) are cut with an ellipsis.
std::string WithPrefix(std::string digits, bool negative, int g, const TNumberFormat& fmt,
                       TPrefixForm form) {
    static constexpr const char* kLetters[12] = {"f", "p", "n", "\xB5", "m", "",
                                                 "k", "M", "G", "T",    "P", "E"};
    const size_t point = digits.find(fmt.DecimalSeparator);
    if (point != std::string::npos && point > 6) digits = digits.substr(0, 6) + "\x85";
    std::string letter = kLetters[g - kFemto];
    if (g == -2 && form == TPrefixForm::Markup) letter = "/$S/m/$-/";
    return (negative ? "-" : "") + digits + letter;
}

// Whether a fixed text reads as zero: no digit but zeros.
bool AllZero(const std::string& digits) {
    return std::none_of(digits.begin(), digits.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// Digits before the separator of a fixed text.
int WholeDigits(const std::string& digits, const TNumberFormat& fmt) {
    const size_t point = digits.find(fmt.DecimalSeparator);
    return static_cast<int>(point == std::string::npos ? digits.size() : point);
}

}  // namespace

std::string FormatWithPrefix(Extended v, const TNumberFormat& fmt, TPrefixForm form) {
    if (!std::isfinite(v)) return NonFinite(v);
    const Extended a = std::fabs(v);
    int g = PrefixGroup(a);
    std::string digits;
    for (;;) {
        digits = FormatFixed(a / std::pow(1000.0L, static_cast<Extended>(g)), 0, 3, fmt);
        // Rounding may carry into the next prefix: 999.9996 is 1.000k.
        if (g < kExa && digits.size() >= 8 && digits.compare(0, 4, "1000") == 0 &&
            digits[4] == fmt.DecimalSeparator) {
            ++g;
            continue;
        }
        break;
    }
    std::string zero = std::string("0") + fmt.DecimalSeparator + "000";
    if (digits == zero) return zero;
    return WithPrefix(digits, v < 0, g, fmt, form);
}

std::string FormatSignificantWithPrefix(Extended v, int significant, const TNumberFormat& fmt,
                                        TPrefixForm form) {
    if (!std::isfinite(v)) return NonFinite(v);
    significant = std::clamp(significant, 1, 18);
    const Extended a = std::fabs(v);
    if (a == 0) return FormatFixed(0, 0, significant - 1, fmt);
    int g = PrefixGroup(a);
    std::string digits;
    for (;;) {
        const Extended m = a / std::pow(1000.0L, static_cast<Extended>(g));
        // log10 may land just below a power of 1000 (1e-3 in micro, as 1000.00...).
        if (m >= 1000 && g < kExa) {
            ++g;
            continue;
        }
        // The digits before the point as m has them; rounding may add one (9.9999996 is 10.0000
        // with six digits, 999.9999996 is 1.00000k).
        int whole = m < 10     ? 1
                    : m < 100  ? 2
                    : m < 1000 ? 3
                               : WholeDigits(FormatFixed(m, 0, 0, fmt), fmt);
        digits = FormatFixed(m, 0, std::max(0, significant - whole), fmt);
        const int rounded = WholeDigits(digits, fmt);
        if (rounded > whole && rounded == 4 && g < kExa) {
            ++g;
            continue;
        }
        if (rounded > whole) digits = FormatFixed(m, 0, std::max(0, significant - rounded), fmt);
        break;
    }
    if (AllZero(digits)) return FormatFixed(0, 0, significant - 1, fmt);
    return WithPrefix(digits, v < 0, g, fmt, form);
}
