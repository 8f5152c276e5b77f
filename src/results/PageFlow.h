#pragma once
// Laying rows of text down report pages: each page opens with the title band and a heading,
// and a row that does not fit above the bottom opens the next page, with the heading marked
// as continued and the table head, if any, again.
#include <functional>
#include <string>
#include <vector>

#include "platform/Complex.h"
#include "results/ReportRecording.h"
#include "results/TextFit.h"

class TPageFlow {
public:
    // The heading in page bytes; the first page is opened at once.
    TPageFlow(const TReportRecording& rec, const std::string& heading);

    TLumoPage& Page() { return rec_.Page; }
    const TReportRecording& Recording() const { return rec_; }

    // The top of a block of `height` mm: where the previous one ended, or the top of a new page
    // when it would pass the bottom. The flow moves below it.
    Extended Take(Extended height);
    // The height a block may have to fit on one page (below the heading).
    Extended PageRoom() const;
    // Opens the next page unless a block of `height` mm fits below the flow on this one.
    void KeepTogether(Extended height);
    // Starts a table head of `height` mm that repeats at the top of every new page until the
    // next call (nullptr: none); it is recorded at once, on a new page when it and a row or two
    // would not fit.
    void SetTableHead(Extended height, std::function<void(Extended y)> head);

    // Markup text at (x, y) in this font; the state is recorded with every text, since a page
    // is replayed on its own.
    void Text(Extended x, Extended y, const std::string& markup, TJustify justify = 0,
              TFontStyles style = 0, TColor color = clBlack, Extended height = 3);
    // The same, set smaller where it would pass kFlowTextEnd.
    void FittedText(Extended x, Extended y, const std::string& markup, TFontStyles style = 0,
                    TColor color = clBlack, Extended height = 3);
    // Running text broken at its blanks into lines no wider than from x to kFlowTextEnd, each
    // taken from the flow `height` + 0.5 mm high.
    void Paragraph(Extended x, const std::string& markup, TFontStyles style = 0,
                   TColor color = clBlack, Extended height = 3);
    // A horizontal rule in grey.
    void Rule(Extended x1, Extended x2, Extended y);

private:
    void Open();

    const TReportRecording& rec_;
    std::string heading_;
    bool continued_ = false;
    Extended y_ = 0;
    std::function<void(Extended)> head_;
    Extended headHeight_ = 0;
};

// Bottom of the usable page (as the waveform pages) and the right edge of the text.
inline constexpr Extended kFlowBottom = 210;
inline constexpr Extended kFlowRight = 160;
// A line of running text may go on to half a millimetre inside the sheet's right frame.
inline constexpr Extended kFlowTextEnd = 161;
// Notes on the conventions of a page: as large as its text, set apart from the data in a dark
// grey that still reads well.
inline constexpr Extended kNoteHeight = 3;
inline constexpr TColor kNoteColor = 0x404040;

// Page texts are Windows-1250 bytes: the UTF-8 text converted.
std::string PageText(const std::string& utf8);

// A value as the pages write it: FormatComplex's "1.234 - 500.000mj" (AC) or "1.234" (DC, the
// imaginary part dropped), with FormatValue's prefixes.
std::string ComplexText(const TComplex& z, bool ac, const TNumberFormat& fmt);

// The element's label as the results page writes it: letter and the name as a subscript.
std::string ElementLabel(const TUklad& u, int32_t e);
// The same, in a table's cell: no wider than `width` mm at `height`, a name too long for it
// shortened, its end an ellipsis.
std::string ElementLabelWithin(const TUklad& u, int32_t e, Extended width, Extended height = 3);

// An equation's pieces laid into lines no wider than `width` mm (at 3 mm), the first piece of
// a line after the first one indented.
std::vector<std::string> EquationLines(const std::vector<std::string>& pieces, Extended width);
