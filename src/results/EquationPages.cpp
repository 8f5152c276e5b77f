// The loop equations page: the loop equations in symbols, the numeric matrix with the right side,
// and the solution.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/LoopNames.h"
#include "editor/ElementValues.h"
#include "page/MarkupLiteral.h"
#include "results/DetailPages.h"
#include "results/PageFlow.h"
#include "results/ReportTexts.h"

namespace {

constexpr Extended kEquationX = 12;  // equations and matrix rows start right of their number

// The symbol of an element in an impedance or source sum.
std::string Symbol(const TUklad& u, int32_t e, bool ac) {
    // A borrowed pointer, used only to test the kind; the circuit keeps ownership.
    TElement* el = u.Elementy[e].get();
    std::string label = ElementLabel(u, e);
    // In DC both tests are skipped and a coil or capacitor appears under its plain label.
    if (ac && ElementAs<TCewka>(el)) return "j/$S/w/$-/" + label;
    if (ac && ElementAs<TKondensator>(el)) return "1//(j/$S/w/$-/" + label + ")";
    return label;
}

// Takes a magnitude: 1 gives nothing and 3 gives "3·". Callers write the sign themselves.
std::string Times(int32_t n) {
    return n == 1 ? std::string() : std::to_string(n) + PageText("·");
}

// A coefficient: its sign (+1 / -1) and its text without that sign.
struct TCoefficient {
    int32_t Sign = 1;
    std::string Text;
};

// Takes the terms by copy because it may flip their signs. Counts -1 and -1 on R1 and R2 give Sign
// -1 and "(R1 + R2)"; counts 1 and -2 give Sign 1 and "(R1 - 2·R2)". An empty list would come out
// as Sign -1 with no text, so the caller skips those first.
TCoefficient Coefficient(const TUklad& u, std::vector<TTerm> terms, bool ac) {
    TCoefficient c;
    if (std::all_of(terms.begin(), terms.end(), [](const TTerm& t) { return t.Count < 0; })) {
        c.Sign = -1;
        for (TTerm& t : terms) t.Count = -t.Count;
    }
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const TTerm& t = terms[k];
        if (k > 0)
            c.Text += t.Count < 0 ? " - " : " + ";
        else if (t.Count < 0)
            c.Text += "-";
        c.Text += Times(std::abs(t.Count)) + Symbol(u, t.Element, ac);
    }
    // The sum gets multiplied by an unknown, so more than one term needs brackets; a single term
    // does not.
    if (terms.size() > 1) c.Text = "(" + c.Text + ")";
    return c;
}

std::string UnknownMarkup(const TUklad& u, const TLoopEquations& q, int32_t j) {
    if (j < q.Loops) return "I/#D/" + RomanNumeral(j + 1) + "/#-/";
    TElement* el = u.Elementy[q.SourceElements[j - q.Loops]].get();
    return "U/#D/" + std::string(ElementLetter(el->Kind())) + MarkupLiteral(el->Nazwa) + "/#-/";
}

// The unknowns hold capacitor voltages (DC).
bool HasCapacitorUnknowns(const TUklad& u, const TLoopEquations& q) {
    return std::any_of(q.SourceElements.begin(), q.SourceElements.end(),
                       [&u](int32_t e) { return ElementAs<TKondensator>(u.Elementy[e].get()); });
}

// The pieces of one side, each with its sign in front ("- R/#D/2/#-/·I/#D/II/#-/"); the first
// piece's plus is left out.
std::vector<std::string> Pieces(const std::vector<std::pair<TCoefficient, std::string>>& items) {
    std::vector<std::string> pieces;
    for (const auto& [c, what] : items) {
        // The leading minus stands tight against its text while later signs are followed by a
        // blank. Tokens relies on this: it cuts only at a sign with blanks on both sides.
        std::string p = c.Sign < 0 ? (pieces.empty() ? "-" : "- ") : (pieces.empty() ? "" : "+ ");
        p += c.Text;
        // The dot appears only between two texts, so a coefficient of 1 leaves just the unknown.
        if (!what.empty()) p += (c.Text.empty() ? "" : PageText("·")) + what;
        pieces.push_back(p);
    }
    // A side without terms reads "0". It also means the result is never empty, so EquationPieces
    // may call front() on it.
    if (pieces.empty()) pieces.push_back("0");
    return pieces;
}

std::vector<std::string> EquationPieces(const TUklad& u, const TLoopEquations& q, int32_t i,
                                        bool ac) {
    std::vector<std::pair<TCoefficient, std::string>> left;
    for (int32_t j = 0; j < static_cast<int32_t>(q.Unknowns.size()); ++j) {
        const std::vector<TTerm>& t = q.Terms[i][j];
        // No terms means a zero coefficient, and the unknown is left out of the equation.
        if (t.empty()) continue;
        TCoefficient c;
        if (i < q.Loops && j < q.Loops) {
            c = Coefficient(u, t, ac);
        } else {
            // A coefficient of a current-source row or column is a plain ±1 (or a count).
            c.Sign = t[0].Count < 0 ? -1 : 1;
            const int32_t n = std::abs(t[0].Count);
            c.Text = n == 1 ? std::string() : std::to_string(n);
        }
        left.push_back({c, UnknownMarkup(u, q, j)});
    }
    std::vector<std::string> pieces = Pieces(left);
    std::vector<std::pair<TCoefficient, std::string>> right;
    for (const TTerm& t : q.RhsTerms[i]) {
        TCoefficient c;
        c.Sign = t.Count < 0 ? -1 : 1;
        c.Text = Times(std::abs(t.Count)) + Symbol(u, t.Element, ac);
        right.push_back({c, ""});
    }
    std::vector<std::string> rhs = Pieces(right);
    // The equals sign is glued to the first piece on the right, so a line break can fall before it
    // but not right after it.
    rhs.front() = "= " + rhs.front();
    pieces.insert(pieces.end(), rhs.begin(), rhs.end());
    return pieces;
}

// A piece cut before each of its inner signs, so that a long sum can be broken too; the
// tokens joined with blanks give the piece again.
std::vector<std::string> Tokens(const std::string& piece) {
    // "+ (R1 + R2)·I" becomes "+ (R1" and "+ R2)·I". The blank at each cut is dropped, and the
    // caller's joining puts it back. A sign that opens the piece is not cut off, as no blank
    // stands before it.
    std::vector<std::string> tokens;
    std::size_t start = 0;
    // Adding 2 to k, rather than taking 2 from the size, keeps the unsigned comparison right for
    // pieces shorter than two characters.
    for (std::size_t k = 1; k + 2 < piece.size(); ++k)
        if (piece[k] == ' ' && (piece[k + 1] == '+' || piece[k + 1] == '-') &&
            piece[k + 2] == ' ') {
            tokens.push_back(piece.substr(start, k - start));
            start = k + 1;
        }
    tokens.push_back(piece.substr(start));
    return tokens;
}

// The numbers of this page: six significant digits, a zero part left out everywhere on it, and
// zero itself written "0".
constexpr TComplexStyle kPageNumbers{6, true, TPrefixForm::Markup};

std::string NumberText(const TComplex& z, const TNumberFormat& fmt) {
    const std::string s = FormatComplex(z, fmt, kPageNumbers);
    return s.find_first_of("123456789") == std::string::npos && s.find('0') != std::string::npos
               ? "0"
               : s;
}

bool IsZero(const TComplex& z) {
    return z.re == 0 && z.im == 0;
}

// The terms of row i with the numbers of the matrix, the zeros left out, and its right side:
// "300.000·I/#D/I/#-/", "+ 200.000·I/#D/II/#-/", "- U/#D/J1/#-/", "= 12.0000". A coefficient of
// exactly 1 is left out; a complex one is bracketed, its sign taken out in front.
std::vector<std::string> NumericPieces(const TUklad& u, const TLoopEquations& q, int32_t i,
                                       const TNumberFormat& fmt) {
    std::vector<std::string> pieces;
    for (int32_t j = 0; j < static_cast<int32_t>(q.Unknowns.size()); ++j) {
        TComplex a = q.Matrix[i][j];
        if (IsZero(a)) continue;
        const bool negative = a.re < 0 || (a.re == 0 && a.im < 0);
        if (negative) a = {-a.re, -a.im};
        std::string text;
        if (!(a.re == 1 && a.im == 0)) {
            text = FormatComplex(a, fmt, kPageNumbers);
            if (a.re != 0 && a.im != 0) {
                text.insert(0, "(");
                text += ")";
            }
            text += PageText("·");
        }
        text += UnknownMarkup(u, q, j);
        pieces.push_back((negative ? (pieces.empty() ? "-" : "- ") : (pieces.empty() ? "" : "+ ")) +
                         text);
    }
    if (pieces.empty()) pieces.push_back("0");
    pieces.push_back("= " + NumberText(q.Rhs[i], fmt));
    return pieces;
}

// Each unknown's row in symbols, then in numbers: every line of a row, wrapped ones too, with
// the row's tag at the right.
void RecordEquations(TPageFlow& f, const TUklad& u, const TLoopEquations& q, bool ac) {
    const TNumberFormat& fmt = f.Recording().NumberFormat();
    const Extended y0 = f.Take(5);
    f.FittedText(-1, y0,
                 PageText(HasCapacitorUnknowns(u, q) ? TReportText::EquationsTitleDc
                                                     : TReportText::EquationsTitle),
                 fsBold);
    constexpr Extended kTagHeight = 2.5L;
    for (int32_t i = 0; i < static_cast<int32_t>(q.Unknowns.size()); ++i) {
        // The name is page bytes already.
        const TElement* row =
            i < q.Loops ? nullptr : u.Elementy[q.SourceElements[i - q.Loops]].get();
        const std::string who = i < q.Loops
                                    ? PageText(TReportText::EquationOfLoop, {RomanNumeral(i + 1)})
                                    : ElementLetter(row->Kind()) + MarkupLiteral(row->Nazwa);
        const Extended width = kFlowRight - kEquationX - MarkupWidth(who, kTagHeight) - 2;
        // Symbols broken between pieces, and long sums before their inner signs.
        std::vector<std::string> tokens;
        for (const std::string& piece : EquationPieces(u, q, i, ac))
            for (std::string& t : Tokens(piece)) tokens.push_back(std::move(t));
        std::vector<std::string> lines = EquationLines(tokens, width);
        const size_t symbolLines = lines.size();
        for (std::string& l : EquationLines(NumericPieces(u, q, i, fmt), width))
            lines.push_back(std::move(l));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const bool last = k + 1 == lines.size();
            const Extended y = f.Take(last ? 4.5L : 3.5L);
            if (k == 0) f.Text(-1, y, "(" + std::to_string(i + 1) + ")");
            // The numbers in blue, as the right side in the matrix.
            f.Text(kEquationX, y, lines[k], 0, 0, k < symbolLines ? clBlack : clBlue);
            f.Text(kFlowRight, y + 0.3L, who, tjRight, 0, clGray, kTagHeight);
        }
    }
}

// The text of matrix cell (i, c), the right side as column N: the real part on the cell's line,
// the imaginary part after its sign on the line below (on the first line when it stands alone).
TComplexParts CellText(const TLoopEquations& q, int32_t i, int32_t c, const TNumberFormat& fmt) {
    const int32_t N = static_cast<int32_t>(q.Unknowns.size());
    const TComplex v = c < N ? q.Matrix[i][c] : q.Rhs[i];
    if (IsZero(v)) return {"0", ""};
    TComplexParts p = FormatComplexParts(v, fmt, kPageNumbers);
    if (p.Re.empty()) std::swap(p.Re, p.Im);
    return p;
}

// The matrix with the right side, in blocks of the columns that fit side by side: only while
// all of it fits on one page (it begins a page of its own where the rest of this one is too
// short). A larger one is left to the equations above, which hold its non-zero entries.
void RecordMatrix(TPageFlow& f, const TUklad& u, const TLoopEquations& q, bool ac) {
    const TNumberFormat& fmt = f.Recording().NumberFormat();
    const int32_t N = static_cast<int32_t>(q.Unknowns.size());
    const Extended rowHeight = ac ? 6.5L : 3.5L;
    constexpr Extended kGap = 3.5L, kHeadHeight = 4, kBlockAir = 2, kTitleHeight = 6;
    // Each column as wide as its widest text; columns 0..N-1 of A, then b.
    std::vector<Extended> width(static_cast<size_t>(N + 1), 0);
    for (int32_t c = 0; c <= N; ++c) {
        Extended w = MarkupWidth(c < N ? UnknownMarkup(u, q, c) : "b", 3);
        for (int32_t i = 0; i < N; ++i) {
            const TComplexParts t = CellText(q, i, c, fmt);
            w = std::max({w, MarkupWidth(t.Re, 3), MarkupWidth(t.Im, 3)});
        }
        width[static_cast<size_t>(c)] = w + kGap;
    }
    std::vector<std::pair<int32_t, int32_t>> blocks;
    for (int32_t first = 0; first <= N;) {
        int32_t last = first;
        Extended used = width[static_cast<size_t>(first)];
        while (last < N && used + width[static_cast<size_t>(last) + 1] <= kFlowRight - kEquationX)
            used += width[static_cast<size_t>(++last)];
        blocks.push_back({first, last});
        first = last + 1;
    }
    const Extended height =
        kTitleHeight + static_cast<Extended>(blocks.size()) *
                           (kHeadHeight + static_cast<Extended>(N) * rowHeight + kBlockAir);
    if (height > f.PageRoom()) {
        const Extended y = f.Take(6);
        f.FittedText(-1, y + 1,
                     PageText(TReportText::MatrixLeftOut,
                              {std::to_string(N) + " " + PageText("×") + " " + std::to_string(N)}),
                     0, clBlack, 3);
        return;
    }
    f.KeepTogether(height);
    const Extended y0 = f.Take(kTitleHeight);
    f.FittedText(-1, y0 + 1, PageText(TReportText::MatrixTitle), fsBold);
    for (const auto& [first, last] : blocks) {
        // The right edge of each column of the block.
        std::vector<Extended> right;
        Extended x = kEquationX;
        for (int32_t c = first; c <= last; ++c) right.push_back(x += width[static_cast<size_t>(c)]);
        const Extended hy = f.Take(kHeadHeight);
        for (int32_t c = first; c <= last; ++c)
            f.Text(right[static_cast<size_t>(c - first)] - kGap / 2, hy,
                   c < N ? UnknownMarkup(u, q, c) : "b", tjRight, fsBold);
        f.Rule(-1, right.back(), hy + 3.9L);  // below the heads' subscripts
        for (int32_t i = 0; i < N; ++i) {
            const Extended y = f.Take(rowHeight) + 0.5L;
            f.Text(-1, y, "(" + std::to_string(i + 1) + ")");
            for (int32_t c = first; c <= last; ++c) {
                const TComplexParts t = CellText(q, i, c, fmt);
                const Extended cx = right[static_cast<size_t>(c - first)] - kGap / 2;
                const TColor color = c < N ? clBlack : clBlue;
                f.Text(cx, y, t.Re, tjRight, 0, color);
                if (ac && !t.Im.empty()) f.Text(cx, y + 2.8L, t.Im, tjRight, 0, color);
            }
        }
        (void)f.Take(kBlockAir);
    }
}

void RecordSolution(TPageFlow& f, const TUklad& u, const TLoopEquations& q) {
    const TNumberFormat& fmt = f.Recording().NumberFormat();
    const Extended y0 = f.Take(6);
    f.Text(-1, y0 + 1, PageText(TReportText::SolutionTitle), 0, fsBold);
    // The values in one column right of the widest name; a name longer than kMaxLabel mm is
    // shortened, its end an ellipsis.
    constexpr Extended kHeight = 3, kMaxLabel = 60;
    const auto count = static_cast<int32_t>(q.Unknowns.size());
    std::vector<std::string> labels;
    Extended widest = 0;
    for (int32_t j = 0; j < count; ++j) {
        std::string label = UnknownMarkup(u, q, j) + " =";
        if (j >= q.Loops && MarkupWidth(label, kHeight) > kMaxLabel) {
            TElement* el = u.Elementy[q.SourceElements[j - q.Loops]].get();
            std::string name = el->Nazwa;
            while (!name.empty() && MarkupWidth(label, kHeight) > kMaxLabel) {
                name.pop_back();
                label = "U/#D/" + std::string(ElementLetter(el->Kind())) + MarkupLiteral(name) +
                        "\x85/#-/ =";  // Windows-1250 ellipsis
            }
        }
        widest = std::max(widest, MarkupWidth(label, kHeight));
        labels.push_back(std::move(label));
    }
    const Extended valueX = kEquationX + std::max<Extended>(16, widest + 1.5L);
    for (int32_t j = 0; j < count; ++j) {
        const Extended y = f.Take(3.5L);
        f.Text(kEquationX, y, labels[static_cast<std::size_t>(j)]);
        f.Text(valueX, y, NumberText(q.Solution[j], fmt) + (j < q.Loops ? " A" : " V"), 0, fsBold,
               j < q.Loops ? clGreen : clBlue);
    }
}

}  // namespace

void RecordEquationPages(const TReportRecording& rec, const TCircuitDetails& d) {
    TPageFlow f(rec, PageText(TReportText::EquationsHeading));
    const TUklad& u = rec.Uklad;
    const TLoopEquations& q = d.Equations;
    const Extended y = f.Take(3.5L);
    f.FittedText(
        -1, y,
        d.Ac ? PageText(TReportText::MethodAc, {FormatValue(u.Pulsacja, rec.NumberFormat())})
             : PageText(TReportText::MethodDc));
    f.Paragraph(-1, PageText(TReportText::LoopDirectionNote), 0, clBlack, 2.8L);
    if (HasCapacitorUnknowns(u, q))
        f.Paragraph(-1, PageText(TReportText::CapacitorUnknownNote), 0, clBlack, 2.8L);
    (void)f.Take(1.2L);
    RecordEquations(f, u, q, d.Ac);
    RecordMatrix(f, u, q, d.Ac);
    RecordSolution(f, u, q);
}
