#include "results/PageFlow.h"

#include <cmath>
#include <utility>

#include "editor/ElementValues.h"
#include "page/MarkupLiteral.h"
#include "platform/Cp1250.h"
#include "results/PageBand.h"
#include "results/ReportTexts.h"
#include "results/TextFit.h"

namespace {
constexpr Extended kHeadingHeight = 4;
constexpr Extended kFirstRow = 7;
}  // namespace

TPageFlow::TPageFlow(const TReportRecording& rec, const std::string& heading)
    : rec_(rec), heading_(heading) {
    Open();
}

void TPageFlow::Open() {
    RecordPageBand(rec_);
    FittedText(-1, 0, continued_ ? PageText(TReportText::Continued, {heading_}) : heading_,
               fsBold | fsUnderline, clBlack, kHeadingHeight);
    continued_ = true;
    y_ = kFirstRow;
    if (head_) {
        head_(y_);
        y_ = y_ + headHeight_;
    }
}

Extended TPageFlow::Take(Extended height) {
    // With y_ at 205, a height of 5 ends exactly at 210 and stays, while 6 opens a page. A block
    // already at kFirstRow is placed there even if too tall, since a new page would give it no
    // more room.
    if (y_ + height > kFlowBottom && y_ > kFirstRow) Open();
    const Extended y = y_;
    y_ = y_ + height;
    return y;
}

Extended TPageFlow::PageRoom() const {
    return kFlowBottom - kFirstRow;
}

void TPageFlow::KeepTogether(Extended height) {
    if (y_ + height > kFlowBottom && y_ > kFirstRow) Open();
}

void TPageFlow::SetTableHead(Extended height, std::function<void(Extended)> head) {
    head_ = std::move(head);
    headHeight_ = height;
    if (!head_) return;
    if (y_ + height + 10 > kFlowBottom && y_ > kFirstRow) {
        // Open already draws the head stored above and moves past it, so drawing it here too would
        // double it.
        Open();
        return;
    }
    head_(y_);
    y_ = y_ + height;
}

void TPageFlow::Text(Extended x, Extended y, const std::string& markup, TJustify justify,
                     TFontStyles style, TColor color, Extended height) {
    TLumoPage& pg = rec_.Page;
    pg.SetBrushStyle(bsClear);
    pg.SetFontStyle(style);
    pg.SetFontColor(color);
    pg.SetFontHeight(height);
    pg.SetTextJustify(justify);
    pg.MarkupText(x, y, markup);
}

void TPageFlow::FittedText(Extended x, Extended y, const std::string& markup, TFontStyles style,
                           TColor color, Extended height) {
    Text(x, y, markup, 0, style, color, FittedHeight(markup, height, kFlowTextEnd - x));
}

void TPageFlow::Paragraph(Extended x, const std::string& markup, TFontStyles style, TColor color,
                          Extended height) {
    std::string line;
    auto flush = [&] {
        if (line.empty()) return;
        Text(x, Take(height + 0.5L), line, 0, style, color, height);
        line.clear();
    };
    std::size_t at = 0;
    while (at < markup.size()) {
        std::size_t end = markup.find(' ', at);
        if (end == std::string::npos) end = markup.size();
        const std::string word = markup.substr(at, end - at);
        std::string joined = line;
        if (!joined.empty()) joined += ' ';
        joined += word;
        if (!line.empty() && MarkupWidth(joined, height) > kFlowTextEnd - x) {
            flush();
            line = word;
        } else {
            line = joined;
        }
        at = end + 1;
    }
    flush();
}

void TPageFlow::Rule(Extended x1, Extended x2, Extended y) {
    TLumoPage& pg = rec_.Page;
    pg.SetPenColor(clGray);
    pg.SetPenWidth(0.18L);
    pg.Line(x1, y, x2, y);
}

std::string PageText(const std::string& utf8) {
    return Utf8ToCp1250Lossy(utf8);
}

std::string ComplexText(const TComplex& z, bool ac, const TNumberFormat& fmt) {
    return ac ? FormatComplex(z, fmt) : FormatValue(z.re, fmt);
}

std::string ElementLabel(const TUklad& u, int32_t e) {
    // The index is not checked: e must name an existing, non-null element.
    TElement* el = u.Elementy[e].get();
    std::string s = ElementLetter(el->Kind());
    // The name as typed: a slash in it is not markup.
    if (!el->Nazwa.empty()) s += "/#D/" + MarkupLiteral(el->Nazwa) + "/#-/";
    return s;
}

std::string ElementLabelWithin(const TUklad& u, int32_t e, Extended width, Extended height) {
    TElement* el = u.Elementy[e].get();
    const std::string letter = ElementLetter(el->Kind());
    std::string name = el->Nazwa;
    std::string label = ElementLabel(u, e);
    while (!name.empty() && MarkupWidth(label, height) > width) {
        name.pop_back();
        label = letter + "/#D/" + MarkupLiteral(name) + "\x85/#-/";  // Windows-1250 ellipsis
    }
    return label;
}

std::vector<std::string> EquationLines(const std::vector<std::string>& pieces, Extended width) {
    std::vector<std::string> lines{""};
    for (const std::string& p : pieces) {
        const std::string joined = lines.back().empty() ? p : lines.back() + " " + p;
        if (!lines.back().empty() && MarkupWidth(joined, 3) > width)
            lines.push_back("    " + p);
        else
            lines.back() = joined;
    }
    return lines;
}
