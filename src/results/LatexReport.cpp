#include "results/LatexReport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/LoopNames.h"
#include "analysis/LoopShape.h"
#include "analysis/StepTexts.h"
#include "model/BoardGeometry.h"
#include "platform/Cp1250.h"

namespace {

int32_t Count(const auto& v) {
    return static_cast<int32_t>(v.size());
}

std::size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    return 4;
}

bool SubscriptChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ',';
}

bool SubscriptDigit(const std::string& s, std::size_t i) {
    return i + 3 <= s.size() && static_cast<unsigned char>(s[i]) == 0xE2 &&
           static_cast<unsigned char>(s[i + 1]) == 0x82 &&
           static_cast<unsigned char>(s[i + 2]) >= 0x80 &&
           static_cast<unsigned char>(s[i + 2]) <= 0x89;
}

// A subscript: Roman loop numbers and names upright, digits as they are.
std::string Sub(const std::string& s) {
    const bool digits =
        std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    return "_{" + (digits ? s : "\\mathrm{" + s + "}") + "}";
}

// A blank between a number and its unit ("0.5 A", "80 Ω"), which math would swallow.
bool UnitSpace(const std::string& out, const std::string& s, std::size_t next) {
    if (out.empty() || next >= s.size()) return false;
    const char last = out.back();
    const bool number = (last >= '0' && last <= '9') || last == ')' || last == 'j';
    return number && (std::isalpha(static_cast<unsigned char>(s[next])) != 0 ||
                      s.compare(next, std::string("Ω").size(), "Ω") == 0);
}

// Both conversions in one walk; in text mode what needs math is wrapped in $…$.
std::string Convert(const std::string& s, bool math) {
    auto m = [math](const std::string& t) { return math ? t : "$" + t + "$"; };
    auto text = [math](const std::string& t) { return math ? "\\text{" + t + "}" : t; };
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '_' && i + 1 < s.size() && SubscriptChar(s[i + 1])) {
            std::size_t end = i + 1;
            while (end < s.size() && SubscriptChar(s[end])) ++end;
            out += m(Sub(s.substr(i + 1, end - i - 1)));
            i = end;
            continue;
        }
        if (SubscriptDigit(s, i)) {
            std::string d;
            while (SubscriptDigit(s, i)) {
                d += static_cast<char>('0' + (static_cast<unsigned char>(s[i + 2]) - 0x80));
                i += 3;
            }
            out += m(Sub(d));
            continue;
        }
        const std::size_t n = SequenceLength(static_cast<unsigned char>(c));
        const std::string ch = s.substr(i, n);
        i += n;
        if (ch == "ω")
            out += m("\\omega ");
        else if (ch == "Δ")
            out += m("\\Delta ");
        else if (ch == "Ω")
            out += m("\\Omega");
        else if (ch == "µ")
            out += m("\\mu");
        else if (ch == "≈")
            out += m("\\approx");
        else if (ch == "←")
            out += m("\\leftarrow");
        else if (ch == "↔")
            out += m("\\leftrightarrow");
        else if (ch == "−")
            out += math ? "-" : "$-$";
        else if (ch == "·")
            out += m("\\cdot ");
        else if (ch == "–")
            out += "--";
        else if (ch == "“" || ch == "”" || ch == "„")
            out += math ? "" : "\"";
        else if (ch == "%")
            out += "\\%";
        else if (ch == "&")
            out += "\\&";
        else if (ch == "#")
            out += "\\#";
        else if (ch == "$")
            out += "\\$";
        else if (ch == "{")
            out += "\\{";
        else if (ch == "}")
            out += "\\}";
        else if (ch == "~")
            out += text("\\textasciitilde{}");
        else if (ch == "^")
            out += text("\\textasciicircum{}");
        else if (ch == "\\")
            out += math ? "\\backslash " : "\\textbackslash{}";
        else if (ch == "_")
            out += "\\_";
        else if (math && ch == " ")
            out += UnitSpace(out, s, i) ? "\\," : " ";
        else if (math && ch == ";")
            out += ";\\quad ";
        else if (ch == "\"" || n > 1)
            out += text(ch);  // a letter of a name (ł, €): text glyphs, wrong or refused in math
        else
            out += ch;
    }
    return out;
}

std::string Num(Extended v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.6Lg", v);
    std::string s = b;
    if (s == "-0") s = "0";
    const std::size_t e = s.find('e');
    if (e == std::string::npos) return s;
    return s.substr(0, e) + "\\cdot 10^{" + std::to_string(std::stoi(s.substr(e + 1))) + "}";
}

std::string Num(const TComplex& z) {
    const Extended size = std::fmax(std::fabs(z.re), std::fabs(z.im));
    const Extended re = std::fabs(z.re) < 1e-15L * size ? 0 : z.re;
    const Extended im = std::fabs(z.im) < 1e-15L * size ? 0 : z.im;
    if (im == 0) return Num(re);
    const std::string j = Num(std::fabs(im)) + "j";
    if (re == 0) return (im < 0 ? "-" : "") + j;
    return Num(re) + (im < 0 ? " - " : " + ") + j;
}

std::string Matrix(const char* env, const std::vector<std::vector<TComplex>>& M, int32_t from,
                   int32_t to) {
    std::string s = std::string("\\begin{") + env + "}";
    for (std::size_t i = 0; i < M.size(); ++i) {
        for (int32_t j = from; j < to; ++j) s += (j > from ? " & " : "") + Num(M[i][j]);
        s += i + 1 < M.size() ? " \\\\ " : " ";
    }
    return s + "\\end{" + env + "}";
}

// ---- the circuit ----

struct TXY {
    Extended X, Y;
};

TXY At(const TPkt& p) {
    // One grid step 1.5 cm, the board's y downwards turned up.
    return {static_cast<Extended>(p.X) / kGridStep * 1.5L,
            -static_cast<Extended>(p.Y) / kGridStep * 1.5L};
}

std::string Coord(TXY p) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.3Lf,%.3Lf)", p.X, p.Y);
    return b;
}

std::string Bipole(const TUklad& u, int32_t e, bool ac) {
    TElement* el = u.Elementy[e].get();
    const std::string label = "$" + LatexMath(ElementSymbol(u, e, false)) + "$";
    (void)ac;
    switch (el->Kind()) {
        case TElementKind::Rezystor:
            return "R=" + label;
        case TElementKind::Cewka:
            return "L=" + label;
        case TElementKind::Kondensator:
            return "C=" + label;
        case TElementKind::Zrodlo:
            return "V=" + label;
        case TElementKind::ZrodloPr:
            return "I=" + label;
        default:
            return "short";
    }
}

// The distance from (x, y) to the segment a–b, in board units.
Extended Distance(const TPkt& a, const TPkt& b, Extended x, Extended y, Extended& along) {
    const Extended dx = b.X - a.X, dy = b.Y - a.Y;
    const Extended len2 = dx * dx + dy * dy;
    along = len2 > 0 ? std::clamp(((x - a.X) * dx + (y - a.Y) * dy) / len2, 0.0L, 1.0L) : 0;
    return std::hypot(a.X + along * dx - x, a.Y + along * dy - y);
}

std::string Circuit(const TUklad& u, bool ac) {
    std::string s = "\\begin{center}\n\\begin{circuitikz}[european, scale=0.9, transform shape]\n";
    const int32_t points = Count(u.Punkty);
    std::vector<bool> node(static_cast<std::size_t>(points), false);
    for (int32_t b = 0; b < Count(u.Galezie); ++b) {
        const TGalaz& g = u.Galezie[b];
        if (g.Punkty.size() < 2) continue;
        bool valid = true;
        for (int32_t p : g.Punkty) valid = valid && p >= 0 && p < points;
        if (!valid) continue;
        node[g.Punkty.front()] = node[g.Punkty.back()] = true;
        // Each element on the segment nearest to it, in order along it.
        const int32_t segments = Count(g.Punkty) - 1;
        std::vector<std::vector<std::pair<Extended, int32_t>>> on(
            static_cast<std::size_t>(segments));
        for (int32_t e : g.Elementy) {
            const TElement* el = u.Elementy[e].get();
            int32_t best = 0;
            Extended bestD = 1e30L, bestAlong = 0;
            for (int32_t k = 0; k < segments; ++k) {
                Extended along = 0;
                const Extended d =
                    Distance(u.Punkty[g.Punkty[k]], u.Punkty[g.Punkty[k + 1]], el->X, el->Y, along);
                if (d < bestD) {
                    bestD = d;
                    best = k;
                    bestAlong = along;
                }
            }
            on[best].push_back({bestAlong, e});
        }
        for (int32_t k = 0; k < segments; ++k) {
            auto& list = on[k];
            std::sort(list.begin(), list.end());
            const TXY a = At(u.Punkty[g.Punkty[k]]), c = At(u.Punkty[g.Punkty[k + 1]]);
            const int32_t parts = Count(list);
            if (parts == 0) {
                s += "\\draw " + Coord(a) + " -- " + Coord(c) + ";\n";
                continue;
            }
            // The segment cut into equal parts, one element in each.
            for (int32_t p = 0; p < parts; ++p) {
                const Extended t0 = static_cast<Extended>(p) / parts,
                               t1 = static_cast<Extended>(p + 1) / parts;
                TXY p0{a.X + (c.X - a.X) * t0, a.Y + (c.Y - a.Y) * t0};
                TXY p1{a.X + (c.X - a.X) * t1, a.Y + (c.Y - a.Y) * t1};
                const int32_t e = list[p].second;
                // A source drawn from its tail to the head of its arrow.
                if (u.Elementy[e]->Kierunek < 0) std::swap(p0, p1);
                s += "\\draw " + Coord(p0) + " to[" + Bipole(u, e, ac) + "] " + Coord(p1) + ";\n";
            }
        }
    }
    for (int32_t p = 0; p < points; ++p)
        if (node[p]) s += "\\node[circ] at " + Coord(At(u.Punkty[p])) + " {};\n";
    // Each loop's name inside it, after an arrow that turns the way the loop runs.
    for (int32_t l = 0; l < Count(u.Oczka); ++l) {
        const TLoopShape shape = LoopShape(u, l);
        if (!shape.Drawable) continue;
        const TXY at{static_cast<Extended>(shape.CentreX) / kGridStep * 1.5L,
                     -static_cast<Extended>(shape.CentreY) / kGridStep * 1.5L};
        s += "\\node[blue] at " + Coord(at) + " {$" +
             (shape.Clockwise ? "\\circlearrowright" : "\\circlearrowleft") + "\\ " +
             LatexMath(LoopCurrentLabel(l)) + "$};\n";
    }
    return s + "\\end{circuitikz}\n\\end{center}\n";
}

// ---- the steps ----

std::string Para(const std::string& text) {
    return "\\noindent " + text + "\n\n";
}

std::string Formula(const std::string& utf8) {
    // Inline math breaks after its relations and operators: long sums go on over lines.
    return "\\noindent\\hspace*{1.5em}$" + LatexMath(utf8) + "$\n\n";
}

std::string ItemsTable(const TWorkedStep& st, bool residuals) {
    std::string s = "\\begin{center}\n\\begin{tabular}{lll}\n\\hline\n";
    // The checks' last item, the power balance, is said below the table.
    const std::size_t rows = residuals && !st.Items.empty() ? st.Items.size() - 1 : st.Items.size();
    for (std::size_t k = 0; k < rows; ++k) {
        const TStepItem& it = st.Items[k];
        s += "$" + LatexMath(it.Symbolic) + "$ & $" + LatexMath(it.Numeric) + "$ & " +
             LatexText(it.Text) + " \\\\\n";
    }
    return s + "\\hline\n\\end{tabular}\n\\end{center}\n";
}

std::string Step(const TWorkedStep& st, const TWorkedSolution& w) {
    std::string s = "\\section*{" + LatexText(st.Title) + "}\n";
    for (const std::string& n : st.Notes) s += Para("\\textit{" + LatexText(n) + "}");
    const int32_t N = Count(w.Unknowns);
    if (st.Kind == TStepKind::Matrix && !st.Items.empty() && N <= 12) {
        const std::vector<std::vector<TComplex>>& M = st.Items[0].Matrix;
        s += Para(LatexText(st.Items[0].Text));
        std::string x = "\\begin{bmatrix}";
        for (int32_t k = 0; k < N; ++k) x += (k ? " \\\\ " : "") + LatexMath(w.Unknowns[k]);
        x += "\\end{bmatrix}";
        s += "\\[\n" + Matrix("bmatrix", M, 0, N) + x + " = " + Matrix("bmatrix", M, N, N + 1) +
             "\n\\]\n";
        return s;
    }
    if (st.Kind == TStepKind::BranchCurrents) {
        s += "\\begin{center}\n\\begin{tabular}{lll}\n\\hline\n";
        for (const TStepItem& it : st.Items)
            s += "$" + LatexMath(it.Symbolic) + "$ & $" + LatexMath(it.Numeric) + "$ & " +
                 LatexText(it.Exact.empty() || it.Text.find(it.Exact) == std::string::npos
                               ? std::string()
                               : it.Exact) +
                 " \\\\\n";
        return s + "\\hline\n\\end{tabular}\n\\end{center}\n";
    }
    if (st.Kind == TStepKind::Checks) {
        s += ItemsTable(st, true);
        if (!st.Items.empty()) s += Para(LatexText(st.Items.back().Text));
        return s;
    }
    for (const TStepItem& it : st.Items) {
        const bool prose = st.Kind == TStepKind::Count;
        // Cramer's determinants with their matrices.
        if (st.Kind == TStepKind::Solution && w.Method == "cramer" && !it.Matrix.empty()) {
            s += "\\[ " + LatexMath(it.Label) + " = " + Matrix("vmatrix", it.Matrix, 0, N) + " = " +
                 Num(*it.Value) +
                 (it.Exact.empty() || it.Exact.find('/') == std::string::npos
                      ? std::string()
                      : " = " + LatexMath(it.Exact)) +
                 " \\]\n";
            continue;
        }
        if (!it.Symbolic.empty()) {
            const bool tagged = st.Kind == TStepKind::Equations && !it.Label.empty();
            s += tagged ? "\\noindent " + LatexText(it.Label) + ":\\quad $" +
                              LatexMath(it.Symbolic) + "$\n\n"
                        : Formula(it.Symbolic);
        }
        if (!it.Numeric.empty()) s += prose ? Para(LatexText(it.Numeric)) : Formula(it.Numeric);
        if (!it.Text.empty()) s += Para("\\hspace*{3em}" + LatexText(it.Text));
        if (st.Kind == TStepKind::Solution && w.Method == "gauss" && !it.Matrix.empty())
            s += "\\[ " + Matrix("bmatrix", it.Matrix, 0, N + 1) + " \\]\n";
    }
    return s;
}

}  // namespace

std::string LatexText(const std::string& utf8) {
    return Convert(utf8, false);
}

std::string LatexMath(const std::string& utf8) {
    return Convert(utf8, true);
}

std::string WorkedSolutionLatex(const TUklad& u, const TWorkedSolution& w) {
    std::string s =
        "\\documentclass[a4paper,10pt]{article}\n"
        "\\usepackage[utf8]{inputenc}\n\\usepackage[T1]{fontenc}\n\\usepackage{lmodern}\n"
        "\\usepackage[margin=2cm]{geometry}\n\\usepackage{amsmath,amssymb}\n"
        "\\usepackage{circuitikz}\n\\setlength{\\parskip}{2pt}\n"
        "\\allowdisplaybreaks\n\\begin{document}\n";
    s += "\\section*{" + LatexText(std::string(Text(TStepText::PagesHeading))) + "}\n";
    s += Circuit(u, w.Ac);
    for (const TWorkedStep& st : w.Steps) s += Step(st, w);
    return s + "\\end{document}\n";
}
