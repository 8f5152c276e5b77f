/*
 * Estimates the set width of a markup text by counting the characters that print, and shrinks the
 * font height in proportion when that width exceeds the room.
 */
#include "results/TextFit.h"

#include <cstddef>

Extended MarkupWidth(const std::string& markup, Extended height) {
    // The page font is a fixed-pitch one: an advance of 0.6 em, the em 1/1.13 of the cell.
    int chars = 0;
    bool escape = false;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '/') {
            if (i + 1 < markup.size() && markup[i + 1] == '/') {
                ++i;
                // In "/#D//#-/" the double slash closes one escape and opens the next, so nothing
                // is counted.
                if (i + 1 < markup.size() &&
                    std::string("#$%&@").find(markup[i + 1]) != std::string::npos) {
                    escape = true;
                    continue;
                }
                ++chars;
                continue;
            }
            escape = !escape;
            continue;
        }
        if (!escape) ++chars;
    }
    return static_cast<Extended>(chars) * height * 0.6L / 1.13L;
}

Extended FittedHeight(const std::string& markup, Extended height, Extended width) {
    const Extended w = MarkupWidth(markup, height);
    // Width grows linearly with height, so one division suffices: 80 mm into 64 turns height 3
    // into 2.4.
    return w > width && w > 0 ? height * width / w : height;
}
