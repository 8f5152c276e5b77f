#pragma once
// JSON pieces for the page: texts and numbers as the command line writes them.
#include <cstdio>
#include <string>

#include "platform/Numbers.h"

// Numbers for the page in the C form, every digit a double keeps (what the command line prints).
inline std::string CNumber(Extended v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
    return buf;
}

inline std::string JsonText(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
