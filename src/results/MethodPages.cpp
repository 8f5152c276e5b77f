#include "results/MethodPages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/NodalTexts.h"
#include "editor/ElementValues.h"
#include "model/BoardGeometry.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "results/MethodPageTexts.h"
#include "results/PageFlow.h"

namespace {

constexpr Extended kEquationX = 12;
constexpr TComplexStyle kPageNumbers{6, true, TPrefixForm::Markup};

std::string P(TMethodPageText id) {
    return PageText(std::string(Text(id)));
}
std::string P(TMethodPageText id, std::initializer_list<std::string_view> args) {
    return PageText(Text(id, args));
}

std::string Number(int32_t i) {
    return std::to_string(i + 1);
}

// Node numbers are the points', which no drawing shows: "3 (3, 3); 4 (1, 3)" says where each
// node is on the board, as (column, row) like the board's scales and the editor's messages.
std::string NodePlaces(const TUklad& u, std::vector<int32_t> points) {
    std::sort(points.begin(), points.end());
    std::string places;
    for (int32_t p : points) {
        const TPkt& pt = u.Punkty[static_cast<std::size_t>(p)];
        places += (places.empty() ? "" : "; ") + Number(p) + " (" +
                  std::to_string(pt.X / kGridStep + 1) + ", " +
                  std::to_string(pt.Y / kGridStep + 1) + ")";
    }
    return places;
}

bool IsZero(const TComplex& z) {
    return z.re == 0 && z.im == 0;
}

std::string NumberText(const TComplex& z, const TNumberFormat& fmt) {
    if (IsZero(z)) return "0";
    const std::string s = FormatComplex(z, fmt, kPageNumbers);
    return s.find_first_of("123456789") == std::string::npos ? "0" : s;
}

std::string Exponential(Extended v, const TNumberFormat& fmt) {
    std::string s = FormatC(v, 2, TCForm::Scientific);
    for (char& ch : s)
        if (ch == '.') ch = fmt.DecimalSeparator;
    return s;
}

std::string Sub(const std::string& base, const std::string& index) {
    return base + "/#D/" + index + "/#-/";
}

// G (DC) or Y (AC) of branch b.
std::string Admittance(int32_t b, bool ac) {
    return Sub(ac ? "Y" : "G", Number(b));
}

// An element in an impedance sum, as the loop equations write it.
std::string ImpedanceSymbol(const TUklad& u, int32_t e, bool ac) {
    TElement* el = u.Elementy[e].get();
    std::string label = ElementLabel(u, e);
    if (ac && ElementAs<TCewka>(el)) return "j/$S/w/$-/" + label;
    if (ac && ElementAs<TKondensator>(el)) return "1//(j/$S/w/$-/" + label + ")";
    return label;
}

std::string UnknownMarkup(const TNodeEquations& q, int32_t j) {
    const int32_t nodes = static_cast<int32_t>(q.Nodes.size());
    return j < nodes ? Sub("V", Number(q.Nodes[j])) : Sub("I", Number(q.Wires[j - nodes]));
}

std::string Times(int32_t n) {
    return n == 1 ? std::string() : std::to_string(n) + PageText("·");
}

// Pieces with their signs in front, the first one's plus left out.
void AddPiece(std::vector<std::string>& pieces, int32_t sign, const std::string& text) {
    pieces.push_back((sign < 0 ? (pieces.empty() ? "-" : "- ") : (pieces.empty() ? "" : "+ ")) +
                     text);
}

std::vector<std::string> SymbolPieces(const TUklad& u, const TNodeEquations& q, int32_t i,
                                      bool ac) {
    std::vector<std::string> pieces;
    const int32_t N = static_cast<int32_t>(q.Unknowns.size());
    const int32_t nodes = static_cast<int32_t>(q.Nodes.size());
    for (int32_t j = 0; j < N; ++j) {
        std::vector<TNodeTerm> t = q.Terms[i][j];
        if (t.empty()) continue;
        if (i >= nodes || j >= nodes) {
            // A wire's column or row: ±1.
            AddPiece(pieces, t[0].Count, Times(std::abs(t[0].Count)) + UnknownMarkup(q, j));
            continue;
        }
        int32_t sign = 1;
        if (std::all_of(t.begin(), t.end(), [](const TNodeTerm& x) { return x.Count < 0; })) {
            sign = -1;
            for (TNodeTerm& x : t) x.Count = -x.Count;
        }
        std::string c;
        for (std::size_t k = 0; k < t.size(); ++k) {
            if (k > 0)
                c += t[k].Count < 0 ? " - " : " + ";
            else if (t[k].Count < 0)
                c += "-";
            c += Times(std::abs(t[k].Count)) + Admittance(t[k].Branch, ac);
        }
        if (t.size() > 1) c.insert(0, "(").append(")");
        c.append(PageText("·")).append(UnknownMarkup(q, j));
        AddPiece(pieces, sign, c);
    }
    if (pieces.empty()) pieces.push_back("0");
    std::vector<std::string> right;
    for (const TNodeTerm& t : q.RhsTerms[i]) {
        std::string text = Times(std::abs(t.Count)) + ElementLabel(u, t.Element);
        if (t.Branch >= 0) text += PageText("·") + Admittance(t.Branch, ac);
        AddPiece(right, t.Count, text);
    }
    if (right.empty()) right.push_back("0");
    right.front() = "= " + right.front();
    pieces.insert(pieces.end(), right.begin(), right.end());
    return pieces;
}

std::vector<std::string> NumericPieces(const TNodeEquations& q, int32_t i,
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
            if (a.re != 0 && a.im != 0) text.insert(0, "(").append(")");
            text += PageText("·");
        }
        AddPiece(pieces, negative ? -1 : 1, text + UnknownMarkup(q, j));
    }
    if (pieces.empty()) pieces.push_back("0");
    pieces.push_back("= " + NumberText(q.Rhs[i], fmt));
    return pieces;
}

void RecordAdmittances(TPageFlow& f, const TUklad& u, const TNodalAnalysis& n, bool ac) {
    const TNumberFormat& fmt = f.Recording().NumberFormat();
    std::vector<int32_t> used;
    for (const auto& row : n.Nodal.Equations.Terms)
        for (const auto& terms : row)
            for (const TNodeTerm& t : terms)
                if (t.Element < 0 && t.Branch >= 0 &&
                    std::find(used.begin(), used.end(), t.Branch) == used.end())
                    used.push_back(t.Branch);
    for (const auto& row : n.Nodal.Equations.RhsTerms)
        for (const TNodeTerm& t : row)
            if (t.Branch >= 0 && std::find(used.begin(), used.end(), t.Branch) == used.end())
                used.push_back(t.Branch);
    std::erase_if(used, [&](int32_t b) {
        return b >= static_cast<int32_t>(u.Galezie.size()) ||
               n.Network.Branches[b].Kind != TNodalBranchKind::Admittance;
    });
    std::sort(used.begin(), used.end());
    if (used.empty()) return;
    const Extended y0 = f.Take(5);
    f.Text(-1, y0 + 0.5L, P(TMethodPageText::AdmittancesTitle), 0, fsBold);
    for (int32_t b : used) {
        std::string sum;
        for (int32_t e : u.Galezie[b].Elementy) {
            TElement* el = u.Elementy[e].get();
            const bool enters = ElementAs<TRezystor>(el) ||
                                (ac && (ElementAs<TCewka>(el) || ElementAs<TKondensator>(el)));
            if (!enters) continue;
            sum += (sum.empty() ? "" : " + ") + ImpedanceSymbol(u, e, ac);
        }
        const TComplex z = n.Network.Branches[b].Z;
        const TComplex y = CDiv(Cmplx(1, 0), z);
        const Extended ly = f.Take(3.5L);
        f.Text(kEquationX, ly,
               Admittance(b, ac) + " = 1//(" + sum + ") = " + NumberText(y, fmt) + " S");
    }
}

void RecordEquations(TPageFlow& f, const TUklad& u, const TNodeEquations& q, bool ac) {
    const TNumberFormat& fmt = f.Recording().NumberFormat();
    const Extended y0 = f.Take(5);
    f.FittedText(-1, y0, P(TMethodPageText::EquationsTitle), fsBold);
    constexpr Extended kTagHeight = 2.5L;
    const int32_t nodes = static_cast<int32_t>(q.Nodes.size());
    for (int32_t i = 0; i < static_cast<int32_t>(q.Unknowns.size()); ++i) {
        const std::string who = i < nodes
                                    ? P(TMethodPageText::NodeTag, {Number(q.Nodes[i])})
                                    : P(TMethodPageText::BranchTag, {Number(q.Wires[i - nodes])});
        const Extended width = kFlowRight - kEquationX - MarkupWidth(who, kTagHeight) - 2;
        std::vector<std::string> lines = EquationLines(SymbolPieces(u, q, i, ac), width);
        const std::size_t symbolLines = lines.size();
        for (std::string& l : EquationLines(NumericPieces(q, i, fmt), width)) lines.push_back(l);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const Extended y = f.Take(k + 1 == lines.size() ? 4.5L : 3.5L);
            if (k == 0) f.Text(-1, y, "(" + std::to_string(i + 1) + ")");
            f.Text(kEquationX, y, lines[k], 0, 0, k < symbolLines ? clBlack : clBlue);
            f.Text(kFlowRight, y + 0.3L, who, tjRight, 0, clGray, kTagHeight);
        }
    }
}

// A value in a table cell: DC the real number; AC the real part, the imaginary part below.
void Cell(TPageFlow& f, Extended x, Extended y, const TComplex& z, bool ac, TColor color) {
    const TNumberFormat& fmt = f.Recording().NumberFormat();
    if (!ac) {
        f.Text(x, y, FormatValue(z.re, fmt), tjRight, 0, color);
        return;
    }
    const TComplexParts p = FormatComplexParts(z, fmt);
    f.Text(x, y, p.Re.empty() ? p.Im : p.Re, tjRight, 0, color);
    if (!p.Re.empty()) f.Text(x, y + 2.8L, p.Im, tjRight, 0, color);
}

// The two equivalent circuits side by side, from x0: a source and Z_th in series between the
// terminals (Thévenin), a current source with Z_th across them (Norton).
void DrawEquivalents(TPageFlow& f, Extended y0) {
    TLumoPage& pg = f.Page();
    pg.SetPenColor(clBlack);
    pg.SetPenWidth(0.3L);
    pg.SetBrushStyle(bsClear);
    pg.SetFontStyle(0);
    pg.SetFontColor(clBlack);
    pg.SetFontHeight(3);
    auto terminal = [&](Extended x, Extended y, const char* name) {
        pg.Ellipse(x, y, 0.9L);
        pg.SetTextJustify(0);
        pg.MarkupText(x + 2, y - 1.5L, name);
    };
    // Thévenin: left rail with the source, top rail with Z_th, terminals on the right.
    {
        const Extended l = 8, r = 62, t = y0 + 12, b = y0 + 40;
        pg.SetTextJustify(tjCenter);
        pg.MarkupText((l + r) / 2, y0, P(TMethodPageText::TheveninTitle));
        pg.Line(l, t, l, (t + b) / 2 - 5);
        pg.Ellipse(l, (t + b) / 2, 5);
        pg.Line(l, (t + b) / 2 + 5, l, b);
        // The arrow of the EMF, towards A (up).
        pg.Line(l, (t + b) / 2 + 3.5L, l, (t + b) / 2 - 3.5L);
        pg.Line(l, (t + b) / 2 - 3.5L, l - 1.2L, (t + b) / 2 - 1.2L);
        pg.Line(l, (t + b) / 2 - 3.5L, l + 1.2L, (t + b) / 2 - 1.2L);
        pg.SetTextJustify(0);
        pg.MarkupText(l + 6.5L, (t + b) / 2 - 1.5L, "E/#D/th/#-/");
        pg.Line(l, t, l + 14, t);
        pg.Rectangle(l + 14, t - 2.5L, l + 34, t + 2.5L);
        pg.SetTextJustify(tjCenter);
        pg.MarkupText(l + 24, t - 6.5L, "Z/#D/th/#-/");
        pg.Line(l + 34, t, r, t);
        pg.Line(l, b, r, b);
        terminal(r, t, "A");
        terminal(r, b, "B");
    }
    // Norton: the current source and Z_th between the rails.
    {
        const Extended l = 88, r = 150, t = y0 + 12, b = y0 + 40, m = (t + b) / 2;
        pg.SetTextJustify(tjCenter);
        pg.MarkupText((l + r) / 2, y0, P(TMethodPageText::NortonTitle));
        pg.Line(l, t, r, t);
        pg.Line(l, b, r, b);
        pg.Line(l, t, l, m - 6);
        // Two rings, as the board draws a current source, so that it is not read as an EMF.
        pg.Ellipse(l, m, 6);
        pg.Ellipse(l, m, 5);
        pg.Line(l, m + 6, l, b);
        // The current's arrow, towards A (up).
        pg.Line(l, m + 5, l, m - 5);
        pg.Line(l, m - 5, l - 1.2L, m - 2.5L);
        pg.Line(l, m - 5, l + 1.2L, m - 2.5L);
        pg.SetTextJustify(0);
        pg.MarkupText(l + 7.5L, m - 1.5L, "I/#D/N/#-/");
        const Extended zx = l + 34;
        pg.Line(zx, t, zx, m - 8);
        pg.Rectangle(zx - 2.5L, m - 8, zx + 2.5L, m + 8);
        pg.Line(zx, m + 8, zx, b);
        pg.MarkupText(zx + 4, m - 1.5L, "Z/#D/th/#-/");
        terminal(r, t, "A");
        terminal(r, b, "B");
    }
}

}  // namespace

void RecordNodalPages(const TReportRecording& rec, const TUklad& u, const TNodalAnalysis& n,
                      const TAnalysis* loops) {
    TPageFlow f(rec, P(TMethodPageText::NodalHeading));
    const bool ac = n.Network.Ac;
    const TNodeEquations& q = n.Nodal.Equations;
    const Extended y = f.Take(3.5L);
    f.FittedText(
        -1, y,
        ac ? P(TMethodPageText::NodalMethodAc, {FormatValue(n.Network.Omega, rec.NumberFormat())})
           : P(TMethodPageText::NodalMethodDc));
    std::string refs;
    for (int32_t p : q.References) refs += (refs.empty() ? "" : ", ") + Number(p);
    f.Paragraph(-1, P(TMethodPageText::NodalReference, {refs}), 0, clBlack, 2.8L);
    std::vector<int32_t> all = q.References;
    all.insert(all.end(), q.Nodes.begin(), q.Nodes.end());
    const std::string places = NodePlaces(u, all);
    f.Paragraph(-1, P(TMethodPageText::NodalPlaces, {places}), 0, clBlack, 2.8L);
    f.Paragraph(-1, P(TMethodPageText::NodalRowsNote, {ac ? "Y" : "G"}), 0, clBlack, 2.8L);
    for (int32_t b : q.Wires)
        f.Paragraph(-1,
                    PageText(Text(TNodalText::WireUnknownNote, {Number(b), Sub("I", Number(b))})),
                    0, clBlack, 2.8L);
    (void)f.Take(1.2L);
    RecordAdmittances(f, u, n, ac);
    (void)f.Take(1.2L);
    RecordEquations(f, u, q, ac);
    const Extended sy = f.Take(6);
    f.Text(-1, sy + 1, P(TMethodPageText::SolutionTitle), 0, fsBold);
    const int32_t nodes = static_cast<int32_t>(q.Nodes.size());
    for (int32_t j = 0; j < static_cast<int32_t>(q.Unknowns.size()); ++j) {
        const Extended ly = f.Take(3.5L);
        f.Text(kEquationX, ly, UnknownMarkup(q, j) + " =");
        f.Text(kEquationX + 16, ly,
               NumberText(q.Solution[j], rec.NumberFormat()) + (j < nodes ? " V" : " A"), 0, fsBold,
               j < nodes ? clBlue : clGreen);
    }
    if (loops && loops->BranchCurrents.size() == n.Results.BranchCurrents.size()) {
        (void)f.Take(1.5L);
        f.Paragraph(
            -1,
            P(TMethodPageText::LoopDifference,
              {Exponential(LargestCurrentDifference(n.Results.BranchCurrents, loops->BranchCurrents,
                                                    CurrentNoise(u, *loops)),
                           rec.NumberFormat())}),
            0, clBlack, 3);
    }
}

void RecordSuperpositionPages(const TReportRecording& rec, const TUklad& u, bool ac,
                              const TSuperposition& s) {
    TPageFlow f(rec, P(TMethodPageText::SuperpositionHeading));
    (void)f.Take(2);
    f.Paragraph(-1, P(TMethodPageText::SuperpositionNote), 0, clBlack, 2.8L);
    (void)f.Take(1.5L);
    // The columns: every source, the sum, the solution; as many per block as fit.
    struct TColumn {
        std::string Head;
        const std::vector<TComplex>* Values;
        TColor Color;
    };
    std::vector<TColumn> columns;
    constexpr Extended kFirst = 14, kWidth = 28;
    for (const TSourceShare& share : s.Shares)
        columns.push_back(
            {ElementLabelWithin(u, share.Element, kWidth - 2), &share.BranchCurrents, clBlack});
    columns.push_back({P(TMethodPageText::SumColumn), &s.Sum, clGreen});
    columns.push_back({P(TMethodPageText::LoopColumn), &s.Whole, clBlue});
    const std::size_t perBlock = static_cast<std::size_t>((kFlowRight - kFirst) / kWidth);
    const Extended rowHeight = ac ? 6.2L : 3.8L;
    for (std::size_t first = 0; first < columns.size(); first += perBlock) {
        const std::size_t last = std::min(columns.size(), first + perBlock);
        const Extended end = kFirst + static_cast<Extended>(last - first) * kWidth;
        f.SetTableHead(5, [&](Extended hy) {
            f.Text(-1, hy, P(TMethodPageText::BranchColumn), 0, fsBold);
            for (std::size_t c = first; c < last; ++c)
                f.Text(kFirst + static_cast<Extended>(c - first + 1) * kWidth, hy, columns[c].Head,
                       tjRight, fsBold);
            f.Rule(-1, end + 1, hy + 3.9L);
        });
        for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
            const Extended ry = f.Take(rowHeight);
            f.Text(-1, ry, std::to_string(b + 1));
            for (std::size_t c = first; c < last; ++c)
                Cell(f, kFirst + static_cast<Extended>(c - first + 1) * kWidth, ry,
                     (*columns[c].Values)[b], ac, columns[c].Color);
        }
        f.SetTableHead(0, nullptr);
        (void)f.Take(3);
    }
    f.Paragraph(-1,
                P(TMethodPageText::SumDifference, {Exponential(s.Difference, rec.NumberFormat())}),
                0, clBlack, 3);
}

void RecordTheveninPage(const TReportRecording& rec, bool ac, const TEquivalent& q) {
    TPageFlow f(rec, P(TMethodPageText::TheveninHeading));
    const TNumberFormat& fmt = rec.NumberFormat();
    (void)f.Take(2);
    f.Paragraph(-1,
                q.Load >= 0
                    ? P(TMethodPageText::TerminalsLoad, {Number(q.Load), Number(q.A), Number(q.B)})
                    : P(TMethodPageText::TerminalsBetween, {Number(q.A), Number(q.B)}),
                0, clBlack, 3);
    f.Paragraph(-1, P(TMethodPageText::NodalPlaces, {NodePlaces(rec.Uklad, {q.A, q.B})}), 0,
                clBlack, 2.8L);
    f.Paragraph(-1, P(TMethodPageText::TheveninNote), 0, clBlack, 2.8L);
    (void)f.Take(3);
    f.KeepTogether(50);
    DrawEquivalents(f, f.Take(48));
    auto value = [&](const TComplex& z) {
        return ac ? NumberText(z, fmt) : NumberText({z.re, 0}, fmt);
    };
    const struct {
        std::string name, text;
        TColor color;
    } rows[] = {
        {"E/#D/th/#-/", value(q.Eth) + " V", clBlue},
        {"Z/#D/th/#-/", value(q.Zth) + " /$S/W/$-/", clBlack},
        {"I/#D/N/#-/", value(q.In) + " A", clGreen},
    };
    for (const auto& r : rows) {
        const Extended ry = f.Take(4);
        f.Text(kEquationX, ry, r.name + " =");
        f.Text(kEquationX + 14, ry, r.text, 0, fsBold, r.color);
    }
    (void)f.Take(1.5L);
    if (q.PMax && q.ZMaxPower)
        f.Paragraph(-1,
                    P(TMethodPageText::MaxPowerLine,
                      {value(*q.ZMaxPower) + " /$S/W/$-/", FormatValue(*q.PMax, fmt) + " W"}),
                    0, clBlack, 3);
    else
        f.Paragraph(-1, PageText(q.MaxPowerNote), 0, clBlack, 3);
    if (q.Load >= 0)
        f.Paragraph(-1,
                    P(TMethodPageText::LoadCheckLine,
                      {value(q.LoadCurrentEquivalent) + " A", value(q.LoadCurrentCircuit) + " A",
                       Exponential(q.LoadCheck, fmt)}),
                    0, clBlack, 3);
}

void RecordRefusedPage(const TReportRecording& rec, const std::string& heading,
                       const std::string& message) {
    TPageFlow f(rec, heading);
    (void)f.Take(2);
    f.Paragraph(-1, P(TMethodPageText::Refused, {message}), 0, clRed, 3);
}

void RecordMethodPages(const TReportRecording& rec) {
    const TUklad& u = rec.Uklad;
    const TReportOptions& o = rec.Options;
    const bool ac = rec.Ac();
    const TAnalysisMode mode = ac ? TAnalysisMode::AC : TAnalysisMode::DC;
    const Extended omega = rec.Analysis.Solved() ? rec.Analysis.Omega : u.Pulsacja;
    const TAnalysis* loops = rec.Analysis.Solved() ? &rec.Analysis : nullptr;
    // Each method on its own: a refusal is its page's message, and the flags a failed one
    // raised are not the next one's.
    auto guarded = [&](TMethodPageText heading, auto record) {
        ClearFpuErrors();
        try {
            record();
        } catch (const EAmpernikError& e) {
            RecordRefusedPage(rec, P(heading), e.what());
        }
        ClearFpuErrors();
    };
    if (o.Nodes)
        guarded(TMethodPageText::NodalHeading, [&] {
            const TNodalAnalysis n = AnalyseByNodes(u, mode, omega);
            RecordNodalPages(rec, u, n, loops);
        });
    if (o.Superposition)
        guarded(TMethodPageText::SuperpositionHeading, [&] {
            const TSuperposition s = Superpose(u, mode, omega);
            RecordSuperpositionPages(rec, u, ac, s);
        });
    if (o.TheveninLoad >= 0 || (o.TheveninA >= 0 && o.TheveninB >= 0))
        guarded(TMethodPageText::TheveninHeading, [&] {
            const TEquivalent q = o.TheveninLoad >= 0
                                      ? EquivalentOfLoad(u, mode, omega, o.TheveninLoad)
                                      : EquivalentBetween(u, mode, omega, o.TheveninA, o.TheveninB);
            RecordTheveninPage(rec, ac, q);
        });
}
