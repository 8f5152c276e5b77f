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
    TElement* el = u.Elementy[e].get();
    std::string label = ElementLabel(u, e);
    if (ac && ElementAs<TCewka>(el)) return "j/$S/w/$-/" + label;
    if (ac && ElementAs<TKondensator>(el)) return "1//(j/$S/w/$-/" + label + ")";
    return label;
}

std::string Times(int32_t n) {
    return n == 1 ? std::string() : std::to_string(n) + PageText("·");
}

// A coefficient: its sign (+1 / -1) and its text without that sign.
struct TCoefficient {
    int32_t Sign = 1;
    std::string Text;
};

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
    if (terms.size() > 1) c.Text = "(" + c.Text + ")";
    return c;
}

std::string UnknownMarkup(const TUklad& u, const TLoopEquations& q, int32_t j) {
    if (j < q.Loops) return "I/#D/" + RomanNumeral(j + 1) + "/#-/";
    TElement* el = u.Elementy[q.SourceElements[j - q.Loops]].get();
    return "U/#D/J" + MarkupLiteral(el->Nazwa) + "/#-/";
}

// The pieces of one side, each with its sign in front ("- R/#D/2/#-/·I/#D/II/#-/"); the first
// piece's plus is left out.
std::vector<std::string> Pieces(const std::vector<std::pair<TCoefficient, std::string>>& items) {
    std::vector<std::string> pieces;
    for (const auto& [c, what] : items) {
        std::string p = c.Sign < 0 ? (pieces.empty() ? "-" : "- ") : (pieces.empty() ? "" : "+ ");
        p += c.Text;
        if (!what.empty()) p += (c.Text.empty() ? "" : PageText("·")) + what;
        pieces.push_back(p);
    }
    if (pieces.empty()) pieces.push_back("0");
    return pieces;
}

std::vector<std::string> EquationPieces(const TUklad& u, const TLoopEquations& q, int32_t i,
                                        bool ac) {
    std::vector<std::pair<TCoefficient, std::string>> left;
    for (int32_t j = 0; j < static_cast<int32_t>(q.Unknowns.size()); ++j) {
        const std::vector<TTerm>& t = q.Terms[i][j];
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
    rhs.front() = "= " + rhs.front();
    pieces.insert(pieces.end(), rhs.begin(), rhs.end());
    return pieces;
}

// A piece cut before each of its inner signs, so that a long sum can be broken too; the
// tokens joined with blanks give the piece again.
std::vector<std::string> Tokens(const std::string& piece) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (std::size_t k = 1; k + 2 < piece.size(); ++k)
        if (piece[k] == ' ' && (piece[k + 1] == '+' || piece[k + 1] == '-') &&
            piece[k + 2] == ' ') {
            tokens.push_back(piece.substr(start, k - start));
            start = k + 1;
        }
    tokens.push_back(piece.substr(start));
    return tokens;
}

void RecordEquations(TPageFlow& f, const TUklad& u, const TLoopEquations& q, bool ac) {
    const Extended y0 = f.Take(5);
    f.FittedText(-1, y0, PageText(TReportText::EquationsTitle), fsBold);
    const Extended width = kFlowRight - kEquationX;
    for (int32_t i = 0; i < static_cast<int32_t>(q.Unknowns.size()); ++i) {
        // Lines broken between pieces where the next would pass the right edge.
        std::vector<std::string> lines{""};
        std::vector<std::string> tokens;
        for (const std::string& piece : EquationPieces(u, q, i, ac))
            for (std::string& t : Tokens(piece)) tokens.push_back(std::move(t));
        for (const std::string& p : tokens) {
            const std::string joined = lines.back().empty() ? p : lines.back() + " " + p;
            if (!lines.back().empty() && MarkupWidth(joined, 3) > width)
                lines.push_back("    " + p);
            else
                lines.back() = joined;
        }
        // The name is page bytes already.
        const std::string who =
            i < q.Loops ? PageText(TReportText::EquationOfLoop, {RomanNumeral(i + 1)})
                        : "J" + MarkupLiteral(u.Elementy[q.SourceElements[i - q.Loops]]->Nazwa);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const Extended y = f.Take(k + 1 == lines.size() ? 4.5L : 3.5L);
            if (k == 0) f.Text(-1, y, "(" + std::to_string(i + 1) + ")");
            f.Text(kEquationX, y, lines[k]);
            if (k == 0 && lines.size() == 1) f.Text(kFlowRight, y, who, tjRight, 0, clGray, 2.5L);
        }
    }
}

void RecordMatrix(TPageFlow& f, const TUklad& u, const TLoopEquations& q, bool ac) {
    const TNumberFormat& fmt = f.Editor().NumberFormat;
    const int32_t N = static_cast<int32_t>(q.Unknowns.size());
    const Extended cell = ac ? 21 : 16;
    const int32_t perBlock = static_cast<int32_t>((kFlowRight - kEquationX) / cell);
    const Extended rowHeight = ac ? 6.5L : 3.5L;
    const Extended y0 = f.Take(6);
    f.FittedText(-1, y0 + 1, PageText(TReportText::MatrixTitle), fsBold);
    const std::string zero = FormatValue(0, fmt);
    // Columns 0..N-1 of A, then b as column N; as many blocks as the width needs.
    for (int32_t first = 0; first <= N; first += perBlock) {
        const int32_t last = std::min(N, first + perBlock - 1);
        f.SetTableHead(4, [&, first, last](Extended y) {
            for (int32_t c = first; c <= last; ++c) {
                const Extended x = kEquationX + static_cast<Extended>(c - first + 1) * cell - 1;
                f.Text(x, y, c < N ? UnknownMarkup(u, q, c) : "b", tjRight, fsBold);
            }
            f.Rule(-1, kEquationX + static_cast<Extended>(last - first + 1) * cell, y + 3.5L);
        });
        for (int32_t i = 0; i < N; ++i) {
            const Extended y = f.Take(rowHeight) + 0.5L;
            // Most of a loop matrix is zeros: their text is formatted once, not per cell.
            auto text = [&](Extended v) {
                return v == 0 && !std::signbit(v) ? zero : FormatValue(v, fmt);
            };
            f.Text(-1, y, "(" + std::to_string(i + 1) + ")");
            for (int32_t c = first; c <= last; ++c) {
                const TComplex v = c < N ? q.Matrix[i][c] : q.Rhs[i];
                const Extended x = kEquationX + static_cast<Extended>(c - first + 1) * cell - 1;
                f.Text(x, y, text(v.re) + (ac ? " " : ""), tjRight, 0, c < N ? clBlack : clBlue);
                if (ac)
                    f.Text(x, y + 2.8L, (v.im < 0 ? "" : "+") + text(v.im) + "j", tjRight, 0,
                           c < N ? clBlack : clBlue);
            }
        }
        f.SetTableHead(0, nullptr);
        (void)f.Take(2);
    }
}

void RecordSolution(TPageFlow& f, const TUklad& u, const TLoopEquations& q, bool ac) {
    const TNumberFormat& fmt = f.Editor().NumberFormat;
    const Extended y0 = f.Take(6);
    f.Text(-1, y0 + 1, PageText(TReportText::SolutionTitle), 0, fsBold);
    for (int32_t j = 0; j < static_cast<int32_t>(q.Unknowns.size()); ++j) {
        const Extended y = f.Take(3.5L);
        f.Text(kEquationX, y, UnknownMarkup(u, q, j) + " =");
        f.Text(kEquationX + 16, y,
               ComplexText(q.Solution[j], ac, fmt) + (j < q.Loops ? " A" : " V"), 0, fsBold,
               j < q.Loops ? clGreen : clBlue);
    }
}

}  // namespace

void RecordEquationPages(TEditor& ed, const TCircuitDetails& d) {
    TPageFlow f(ed, PageText(TReportText::EquationsHeading));
    const TUklad& u = ed.Uklad;
    const TLoopEquations& q = d.Equations;
    const Extended y = f.Take(8);
    f.FittedText(-1, y,
                 d.Ac ? PageText(TReportText::MethodAc, {FormatValue(u.Pulsacja, ed.NumberFormat)})
                      : PageText(TReportText::MethodDc));
    f.FittedText(-1, y + 3.5L, PageText(TReportText::LoopDirectionNote), 0, clGray, 2.5L);
    RecordEquations(f, u, q, d.Ac);
    RecordMatrix(f, u, q, d.Ac);
    RecordSolution(f, u, q, d.Ac);
}
