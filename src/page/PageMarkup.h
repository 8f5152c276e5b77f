#pragma once
// The markup of a one-line text: slash-delimited escapes that switch style, size and raise, and
// typeface. Parsing needs no canvas: it turns the text into segments of plain text and the
// escape commands between them, in the order the layout applies them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Numbers.h"

enum class TMarkupCommand {
    Bold,         // "&B"
    Italic,       // "&I"
    Underline,    // "&U"
    StrikeOut,    // "&S"
    PlainStyle,   // "&-"
    Superscript,  // "#U"
    Subscript,    // "#D"
    BaseLine,     // "#-": the start height, back on the line
    Symbol,       // "$S"
    Wingdings,    // "$W"
    Times,        // "$T"
    BaseFace,     // "$-": the start typeface
};

struct TMarkupItem {
    bool IsText = false;
    std::string Text;  // a segment, never empty, when IsText
    TMarkupCommand Command = TMarkupCommand::Bold;
    bool operator==(const TMarkupItem&) const = default;
};

// Segments and commands in order; characters without a meaning are dropped.
std::vector<TMarkupItem> ParseMarkup(std::string_view text);
// The same into `items` (emptied first), which keeps its storage from one text to the next.
void ParseMarkup(std::string_view text, std::vector<TMarkupItem>& items);

// The size of a markup text as the page font draws it, `height` mm high: its width and the top
// and bottom of its cells below the text's top edge (a superscript rises above it, a subscript
// reaches below the first cell), in mm. An estimate for laying out where no canvas is at hand:
// the page's face is fixed-pitch (Courier New, Liberation Mono), an advance of 0.6 em and a cell
// of 1.133 em; the other faces of the markup are taken as wide.
struct TMarkupExtent {
    Extended Width = 0;
    Extended Top = 0;
    Extended Bottom = 0;
};
TMarkupExtent EstimateMarkupExtent(std::string_view text, Extended height);
