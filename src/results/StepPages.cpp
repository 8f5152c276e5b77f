#include "results/StepPages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/StepTexts.h"
#include "platform/Cp1250.h"
#include "results/PageFlow.h"
#include "results/TextFit.h"

namespace {

constexpr Extended kIndent = 4;
constexpr Extended kLine = 3;

void Lines(TPageFlow& f, Extended x, const std::string& markup, TFontStyles style, TColor color,
           Extended height);

bool SubscriptChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ',';
}

// The length of the UTF-8 sequence that starts with byte c.
std::size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    return 4;
}

std::string Symbol(char code) {
    return std::string("/$S/") + code + "/$-/";
}

// The fraction of an item beside its decimal, where the item's text does not hold it already.
std::string Fraction(const TStepItem& it) {
    if (it.Exact.empty() || it.Exact.find('/') == std::string::npos) return {};
    if (it.Text.find(it.Exact) != std::string::npos) return {};
    // Both parts' denominators small enough to read.
    std::size_t at = 0;
    while ((at = it.Exact.find('/', at)) != std::string::npos) {
        ++at;
        std::size_t end = at;
        while (end < it.Exact.size() && it.Exact[end] >= '0' && it.Exact[end] <= '9') ++end;
        if (end - at > 4) return {};
    }
    return "  (= " + it.Exact + ")";
}

// The characters a markup text shows (the page font is of fixed pitch).
std::size_t ShownChars(const std::string& markup) {
    return static_cast<std::size_t>(std::lround(MarkupWidth(markup, 1.13L / 0.6L)));
}

void RecordMatrixRows(TPageFlow& f, const std::vector<std::vector<TComplex>>& M) {
    // A matrix stays on one page (its rows are at most a few lines each).
    f.KeepTogether(static_cast<Extended>(M.size()) * 3.6L);
    // Each column right-aligned to its widest entry, so that the columns read as columns.
    std::vector<std::vector<std::string>> cells;
    std::vector<std::size_t> widths;
    for (const auto& row : M) {
        std::vector<std::string>& line = cells.emplace_back();
        for (std::size_t j = 0; j < row.size(); ++j) {
            line.push_back(FormatComplex(row[j], f.Recording().NumberFormat(),
                                         {6, true, TPrefixForm::Markup}));
            if (widths.size() <= j) widths.push_back(0);
            widths[j] = std::max(widths[j], ShownChars(line.back()));
        }
    }
    for (const std::vector<std::string>& row : cells) {
        std::string line = "[ ";
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (j + 1 == row.size()) line += "| ";
            line.append(widths[j] - ShownChars(row[j]), ' ');
            line += row[j];
            line += "   ";
        }
        line += "]";
        Lines(f, kIndent * 2, line, 0, clGray, 2.6L);
    }
}

// Running text broken at its blanks as TPageFlow::Paragraph breaks it, with room below each
// line for the subscripts it lowers.
void Lines(TPageFlow& f, Extended x, const std::string& markup, TFontStyles style, TColor color,
           Extended height) {
    std::string line;
    auto flush = [&] {
        if (line.empty()) return;
        const bool lowered = line.find("/#D/") != std::string::npos;
        f.Text(x, f.Take(height + (lowered ? 1.4L : 0.6L)), line, 0, style, color, height);
        line.clear();
    };
    std::size_t at = 0;
    while (at <= markup.size()) {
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

}  // namespace

std::string StepMarkup(const std::string& utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char c = utf8[i];
        if (c == '/') {
            out += "//";
            ++i;
            continue;
        }
        if (c == '_' && i + 1 < utf8.size() && SubscriptChar(utf8[i + 1])) {
            std::size_t end = i + 1;
            while (end < utf8.size() && SubscriptChar(utf8[end])) ++end;
            out += "/#D/" + utf8.substr(i + 1, end - i - 1) + "/#-/";
            i = end;
            continue;
        }
        const std::size_t n = SequenceLength(static_cast<unsigned char>(c));
        const std::string ch = utf8.substr(i, n);
        // Subscript digits "₀" … "₉": E2 82 80 … E2 82 89, lowered together.
        if (n == 3 && static_cast<unsigned char>(ch[0]) == 0xE2 &&
            static_cast<unsigned char>(ch[1]) == 0x82 &&
            static_cast<unsigned char>(ch[2]) >= 0x80 &&
            static_cast<unsigned char>(ch[2]) <= 0x89) {
            std::string digits;
            while (i + 3 <= utf8.size() && static_cast<unsigned char>(utf8[i]) == 0xE2 &&
                   static_cast<unsigned char>(utf8[i + 1]) == 0x82 &&
                   static_cast<unsigned char>(utf8[i + 2]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 2]) <= 0x89) {
                digits += static_cast<char>('0' + (static_cast<unsigned char>(utf8[i + 2]) - 0x80));
                i += 3;
            }
            out += "/#D/" + digits + "/#-/";
            continue;
        }
        i += n;
        if (ch == "ω")
            out += Symbol('w');
        else if (ch == "Δ")
            out += Symbol('D');
        else if (ch == "Ω")
            out += Symbol('W');
        else if (ch == "µ")
            out += Symbol('m');
        else if (ch == "≈")
            out += Symbol('\xBB');
        else if (ch == "←")
            out += Symbol('\xAC');
        else if (ch == "↔")
            out += Symbol('\xAB');
        else if (ch == "−")
            out += "-";
        else
            out += Utf8ToCp1250Lossy(ch);
    }
    return out;
}

std::string StepDecimals(const std::string& utf8, const TNumberFormat& fmt) {
    std::string out = utf8;
    if (fmt.DecimalSeparator == '.') return out;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 1; i + 1 < out.size(); ++i)
        if (out[i] == '.' && digit(out[i - 1]) && digit(out[i + 1])) out[i] = fmt.DecimalSeparator;
    return out;
}

void RecordStepPages(const TReportRecording& rec, const TWorkedSolution& w) {
    // The steps' numbers with the separator of the rest of the report.
    const auto markup = [&rec](const std::string& utf8) {
        return StepMarkup(StepDecimals(utf8, rec.NumberFormat()));
    };
    TPageFlow f(rec, markup(std::string(Text(TStepText::PagesHeading))));
    for (const TWorkedStep& st : w.Steps) {
        (void)f.Take(1.5L);
        f.KeepTogether(16);
        Lines(f, -1, markup(st.Title), fsBold, clBlack, 3.5L);
        for (const std::string& n : st.Notes)
            Lines(f, -1, markup(n), 0, kNoteColor, kNoteHeight - 0.4L);
        for (const TStepItem& it : st.Items) {
            const bool result =
                st.Kind == TStepKind::Solution || st.Kind == TStepKind::BranchCurrents;
            const std::string fraction = Fraction(it);
            // Equations and checks say whose they are.
            const bool tagged = (st.Kind == TStepKind::Equations || st.Kind == TStepKind::Checks) &&
                                !it.Label.empty() && !it.Symbolic.empty();
            if (!it.Symbolic.empty())
                Lines(f, kIndent, markup((tagged ? it.Label + ": " : "") + it.Symbolic), 0, clBlack,
                      kLine);
            if (!it.Numeric.empty())
                Lines(f, kIndent, markup(it.Numeric + (result ? "" : fraction)), 0, clBlue, kLine);
            if (!it.Text.empty()) {
                const bool prose = it.Symbolic.empty() && it.Numeric.empty() && !result;
                std::string text = it.Text;
                Lines(f, prose ? kIndent : kIndent * 2, markup(text), result ? fsBold : 0,
                      result ? clGreen : clBlack, kLine);
            }
            // The elimination's matrix after each of its columns.
            if (st.Kind == TStepKind::Solution && w.Method == "gauss" && !it.Matrix.empty())
                RecordMatrixRows(f, it.Matrix);
        }
    }
}
