#include "platform/Numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Errors.h"

namespace {
char gDecimalSeparator = '.';

std::string WithSeparator(std::string s) {
    if (gDecimalSeparator != '.')
        for (char& c : s)
            if (c == '.') c = gDecimalSeparator;
    return s;
}
}  // namespace

void SetDecimalSeparator(char sep) { gDecimalSeparator = sep; }
char DecimalSeparator() { return gDecimalSeparator; }

bool TryStrToFloat(const std::string& text, Extended& value) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string s;
    size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) s += text[i++];
    size_t digits = 0;
    bool sep = false;
    for (; i < e; ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            s += c;
            ++digits;
        } else if (c == gDecimalSeparator && !sep) {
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
        for (; i < e && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++expDigits)
            s += text[i];
        if (expDigits == 0) return false;
    }
    if (i != e) return false;
    char* end = nullptr;
    const Extended v = std::strtold(s.c_str(), &end);
    if (end != s.c_str() + s.size() || std::isinf(v)) return false;
    value = v;
    return true;
}

Extended StrToFloat(const std::string& text) {
    Extended v = 0;
    if (!TryStrToFloat(text, v)) throw EConvertError(text);
    return v;
}

std::string FloatToStr(Extended value) {
    if (value == 0) return "0";
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // Round to 15 significant digits first, then choose fixed or scientific notation.
    std::snprintf(buf, sizeof buf, "%.14Le", value);
    std::string m(buf);
    const size_t ePos = m.find('e');
    const int exp10 = std::atoi(m.c_str() + ePos + 1);
    std::string mant = m.substr(0, ePos);
    std::string sign;
    if (mant[0] == '-') {
        sign = "-";
        mant.erase(0, 1);
    }
    std::string digitsOnly;
    for (char c : mant)
        if (c != '.') digitsOnly += c;
    while (digitsOnly.size() > 1 && digitsOnly.back() == '0') digitsOnly.pop_back();
    std::string out;
    if (exp10 >= 15 || exp10 < -5) {
        out = digitsOnly.substr(0, 1);
        if (digitsOnly.size() > 1) out += "." + digitsOnly.substr(1);
        out += "E";
        if (exp10 < 0) out += "-";
        out += std::to_string(std::abs(exp10));
    } else if (exp10 >= 0) {
        if (static_cast<int>(digitsOnly.size()) <= exp10 + 1) {
            out = digitsOnly + std::string(exp10 + 1 - digitsOnly.size(), '0');
        } else {
            out = digitsOnly.substr(0, exp10 + 1) + "." + digitsOnly.substr(exp10 + 1);
        }
    } else {
        out = "0." + std::string(-exp10 - 1, '0') + digitsOnly;
    }
    return WithSeparator(sign + out);
}

std::string FormatFixed(Extended value, int width, int decimals) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, value);
    return WithSeparator(buf);
}

std::string FormatFloat(const std::string& format, Extended value) {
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
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
            width = width * 10 + (format[j++] - '0');
        if (j < format.size() && format[j] == '.') {
            ++j;
            decimals = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
                decimals = decimals * 10 + (format[j++] - '0');
        }
        if (j < format.size() && format[j] == 'f') {
            out += FormatFixed(value, width, decimals);
            i = j;
        } else {
            out += format[i];
        }
    }
    return out;
}
