// Markup text parsed into segments and escape commands; MarkupLayout.cpp lays them out.
#include "page/PageMarkup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "page/PageData.h"

using namespace pagedata;

namespace {

// In "/&B/x" the first slash gives Opened, "&" gives InEscape, the second slash gives Closed and
// "x" returns to Plain.
enum class TMarkupState { Plain, Opened, InEscape, Closed, End };

bool IsClass(char c) {
    return c == '#' || c == '$' || c == '%' || c == '&' || c == '@';
}

// The same letter means different things by class: "S" is StrikeOut after "&" but Symbol after
// "$".
std::optional<TMarkupCommand> CommandOf(char cls, char c) {
    using enum TMarkupCommand;
    switch (cls) {
        case '&':
            if (c == 'B') return Bold;
            if (c == 'I') return Italic;
            if (c == 'U') return Underline;
            if (c == 'S') return StrikeOut;
            if (c == '-') return PlainStyle;
            break;
        case '#':
            if (c == 'U') return Superscript;
            if (c == 'D') return Subscript;
            if (c == '-') return BaseLine;
            break;
        case '$':
            if (c == 'S') return Symbol;
            if (c == 'W') return Wingdings;
            if (c == 'T') return Times;
            if (c == '-') return BaseFace;
            break;
        // "%" and "@" have no commands, so "/%/" is an escape without effect; MarkupLiteral uses
        // it as a separator.
        default:
            break;
    }
    return std::nullopt;
}

// The font and line position while a markup text is laid out.
}  // namespace

std::vector<TMarkupItem> ParseMarkup(std::string_view text) {
    std::vector<TMarkupItem> items;
    ParseMarkup(text, items);
    return items;
}

void ParseMarkup(std::string_view S, std::vector<TMarkupItem>& items) {
    items.clear();
    const size_t L = S.size();
    TMarkupState state = TMarkupState::Plain;
    char cls = 0;
    std::string pending;
    auto flush = [&] {
        // The check keeps the promise that a text segment is never empty.
        if (!pending.empty()) items.push_back(TMarkupItem{true, pending, {}});
        pending.clear();
    };
    for (size_t i = 0; i < L; ++i) {
        const char ch = S[i];
        if (ch == '/') {
            state = state == TMarkupState::Plain ? TMarkupState::Opened : TMarkupState::Closed;
            // A double slash before a class character opens the next escape at once; before
            // anything else it stands for one slash.
            if (i + 1 < L && S[i + 1] == '/') {
                // At the end of the text the second slash stands in for the missing character; it
                // is no class, so "a//" yields "a/". In "/&B//&I/" the class after the double
                // slash resets the state to Plain, letting the second slash open the next escape.
                const char t = i + 2 < L ? S[i + 2] : S[i + 1];
                if (IsClass(t))
                    state = TMarkupState::Plain;
                else
                    pending += '/';
            }
        }
        // Text before an escape must become an item before the commands, or they would apply to it
        // too.
        if (state == TMarkupState::Opened) flush();
        if (IsClass(ch) && (state == TMarkupState::Opened || state == TMarkupState::InEscape)) {
            state = TMarkupState::InEscape;
            cls = ch;
        }
        if (state == TMarkupState::InEscape) {
            // The class character passes through here as well and yields nothing. The class stays
            // in force until another replaces it, so "/&BI/" gives Bold and Italic.
            if (const auto c = CommandOf(cls, ch)) items.push_back(TMarkupItem{false, {}, *c});
        }
        // Slashes are left out because the double-slash branch has already added those that count
        // as text. A character after an opening slash that is no class is dropped: "a/b/c" gives
        // "a" and "c".
        if ((state == TMarkupState::Plain || state == TMarkupState::Closed) && ch != '/') {
            pending += ch;
            state = TMarkupState::Plain;
        }
        if (i + 1 == L) {
            state = TMarkupState::End;
            flush();
        }
    }
}

// Follows the parsed items with a running cell height h and offset y, without the layout's
// rounding to whole device units.
TMarkupExtent EstimateMarkupExtent(std::string_view text, Extended height) {
    // Advance per unit of cell height, about 0.53: two characters at height 10 are about 10.6
    // wide.
    constexpr Extended kAdvancePerCell = 0.6L / 1.1328L;
    TMarkupExtent ext;
    ext.Bottom = text.empty() ? 0 : height;
    Extended h = height, y = 0;
    for (const TMarkupItem& it : ParseMarkup(text)) {
        if (it.IsText) {
            ext.Width += static_cast<Extended>(it.Text.size()) * h * kAdvancePerCell;
            ext.Top = std::min(ext.Top, y);
            ext.Bottom = std::max(ext.Bottom, y + h);
            continue;
        }
        // The raise and the size as the layout applies them (MarkupLayout.cpp).
        switch (it.Command) {
            case TMarkupCommand::Superscript:
                // The shift uses the height already reduced: from 10, h becomes 8 and y becomes
                // -3.2. A second superscript compounds to 6.4 and -5.76, until BaseLine resets
                // both.
                h = h * 0.8L;
                y = y - h * 0.4L;
                break;
            case TMarkupCommand::Subscript:
                h = h * 0.8L;
                y = y + h * 0.5L;
                break;
            case TMarkupCommand::BaseLine:
                h = height;
                y = 0;
                break;
            default:
                break;
        }
    }
    return ext;
}
