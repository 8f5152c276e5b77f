/*
 * Converts text between Windows-1250 bytes and UTF-8, passing through Unicode code points in both
 * directions. Codes below 0x80 are the same in both; the upper half goes through one table,
 * indexed directly for decoding and searched for encoding. The strict and lossy encoders share the
 * same decoder and differ only in what they do with a character that can't be converted.
 */
#include "platform/Cp1250.h"

#include <cstdint>

namespace {
// 0x80..0xFF; undefined positions hold the C1 control of the same value.
constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Three bytes are enough because the table holds only 16-bit values. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; -1 for an invalid one (then i moves past one byte).
int32_t NextCodePoint(std::string_view s, size_t& i) {
    // The caller must ensure i is inside the string. At least one byte is consumed, so the
    // callers' loops always advance.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra;
    int32_t cp;
    // The smallest value allowed for this length; it rejects overlong forms such as C0 80, which
    // decodes to 0.
    int32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte isn't consumed, so the next call starts on it: in E2 82 41 the broken
        // sequence fails once and the 41 is still read as a letter.
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    // Surrogates and values above 0x10FFFF are not valid characters in UTF-8, even when the bytes
    // are well formed.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}
}  // namespace

char32_t Cp1250ToUnicode(unsigned char byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{kHigh[byte - 0x80]};
}

int UnicodeToCp1250(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    // The table position gives the byte, so 0x20AC in the first entry returns 0x80. A code point
    // found nowhere returns -1.
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // The cast matters where char is signed: without it, upper-half bytes would be negative and
    // miss the table.
    for (char c : bytes) AppendUtf8(out, Cp1250ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> Utf8ToCp1250(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const int32_t cp = NextCodePoint(utf8, i);
        const int b = cp < 0 ? -1 : UnicodeToCp1250(static_cast<char32_t>(cp));
        // One bad sequence or unsupported character rejects the whole text. Empty input succeeds
        // with an empty string.
        if (b < 0) return std::nullopt;
        out += static_cast<char>(b);
    }
    return out;
}

std::string Utf8ToCp1250Lossy(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const int32_t cp = NextCodePoint(utf8, i);
        const int b = cp < 0 ? -1 : UnicodeToCp1250(static_cast<char32_t>(cp));
        // Each failed decoding step adds one replacement, so a broken sequence of several bytes
        // may yield just one. The replacement is inserted as a raw byte, without conversion.
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

bool CanEncodeCp1250(std::string_view utf8) {
    // Performs the full strict conversion and discards the text, so a caller that needs the bytes
    // as well should call Utf8ToCp1250 directly.
    return Utf8ToCp1250(utf8).has_value();
}
