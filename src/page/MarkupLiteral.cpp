#include "page/MarkupLiteral.h"

std::string MarkupLiteral(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '/') {
            out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
            ++i;
            continue;
        }
        size_t k = 0;
        while (i + k < text.size() && text[i + k] == '/') ++k;
        // A run of n slashes followed by an escape gives n - 2 slashes after plain text, but
        // n - 1 right after an escape's closing slash; a no-op escape in front makes the start
        // of the text the second case too.
        if (i == 0) {
            out += "/%/";
            out.append(k + 1, '/');
        } else {
            out.append(k + 2, '/');
        }
        out += "%/";
        i += k;
    }
    return out;
}
