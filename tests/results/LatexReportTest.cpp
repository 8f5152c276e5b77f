// The worked solution in LaTeX: its texts converted, and every example's document compiled by
// pdflatex into a PDF that says what the steps say.
#include "results/LatexReport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/WorkedSolution.h"
#include "model/CircuitFile.h"
#include "platform/Texts.h"
#include "support/RunProcess.h"
#include "support/Solved.h"

namespace {

namespace fs = std::filesystem;

TEST(LatexReportTest, TextsAndFormulas) {
    EXPECT_EQ(LatexMath("I₅ = I_II − I_III"), "I_{5} = I_{\\mathrm{II}} - I_{\\mathrm{III}}");
    EXPECT_EQ(LatexMath("Z_I,I = R₁ + jωL₂"), "Z_{\\mathrm{I,I}} = R_{1} + j\\omega L_{2}");
    EXPECT_EQ(LatexMath("I₁ = 0.5 A"), "I_{1} = 0.5\\,A");
    EXPECT_EQ(LatexText("50% of R₁ & R_2"), "50\\% of R$_{1}$ \\& R$_{2}$");
    EXPECT_EQ(LatexText("12/71 A ≈ 169 mA"), "12/71 A $\\approx$ 169 mA");
    EXPECT_EQ(LatexText("a_b{c}"), "a$_{\\mathrm{b}}$\\{c\\}");
    // What a name may hold beyond ASCII letters stays text inside a formula.
    EXPECT_EQ(LatexMath("Rł₁ = 5 Ω"), "R\\text{ł}_{1} = 5\\,\\Omega");
    EXPECT_EQ(LatexMath("R^~\"€"),
              "R\\text{\\textasciicircum{}}\\text{\\textasciitilde{}}\\text{\"}\\text{€}");
    EXPECT_EQ(LatexText("R^~\"€"), "R\\textasciicircum{}\\textasciitilde{}\"€");
}

// Each loop's arrow on the drawing turns the way the loop runs, worked out by hand: the
// divider's loop I clockwise (left, up, right, down the middle), II the other way; both of
// the bridge's loops counterclockwise.
TEST(LatexReportTest, LoopArrowsTurnTheWayTheLoopsRun) {
    const struct {
        const char* name;
        std::vector<std::string> arrows;
    } cases[] = {
        {"dzielnik_dc",
         {"\\circlearrowright\\ I_{\\mathrm{I}}", "\\circlearrowleft\\ I_{\\mathrm{II}}"}},
        {"mostek", {"\\circlearrowleft\\ I_{\\mathrm{I}}", "\\circlearrowleft\\ I_{\\mathrm{II}}"}},
    };
    for (const auto& c : cases) {
        const TUklad u =
            LoadCircuit(std::string(AMPERNIK_SOURCE_DIR) + "/examples/" + c.name + ".uel");
        const std::string tex = WorkedSolutionLatex(u, WorkSolution(u, Solved(u, false)));
        for (const std::string& arrow : c.arrows)
            EXPECT_NE(tex.find(arrow + "$"), std::string::npos) << c.name << ": " << arrow;
    }
}

// A program on the PATH ("" when there is none).
std::string Which(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    std::size_t at = 0;
    while (at <= dirs.size()) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        const fs::path p = fs::path(dirs.substr(at, end - at)) / name;
        std::error_code ec;
        if (!p.parent_path().empty() && fs::is_regular_file(p, ec)) return p.string();
        at = end + 1;
    }
    return {};
}

// pdflatex in the folder it is given.
bool Compile(const fs::path& dir, const std::string& name, std::string& log) {
    const ProcessResult r =
        RunProcess(Which("pdflatex"), {"-interaction=nonstopmode", "-halt-on-error", name},
                   {{}, std::chrono::milliseconds(120000), 0, "", {}, dir.string()});
    log = r.out + r.err;
    return r.exitCode == 0;
}

bool HavePdflatex() {
    return !Which("pdflatex").empty();
}

TEST(LatexReportTest, TheExamplesCompile) {
    if (!HavePdflatex()) GTEST_SKIP() << "pdflatex is not installed (TeX Live: scripts/deps.sh)";
    char tmpl[] = "/tmp/ampernik-latex-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    for (const char* name : {"dzielnik_dc", "mostek", "rlc_ac"}) {
        for (TLanguage language : {TLanguage::Polish, TLanguage::English}) {
            SetLanguage(language);
            SCOPED_TRACE(std::string(name) + " " + std::string(LanguageCode(language)));
            const TUklad u =
                LoadCircuit(std::string(AMPERNIK_SOURCE_DIR) + "/examples/" + name + ".uel");
            const TAnalysis a = Solved(u, u.Pulsacja != 0);
            const std::string tex = WorkedSolutionLatex(u, WorkSolution(u, a));
            EXPECT_NE(tex.find("\\begin{circuitikz}"), std::string::npos);
            std::ofstream(dir / "w.tex") << tex;
            std::string log;
            ASSERT_TRUE(Compile(dir, "w.tex", log))
                << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
            if (Which("pdftotext").empty()) continue;  // no poppler: the compile is the check
            const ProcessResult text =
                RunProcess(Which("pdftotext"), {(dir / "w.pdf").string(), "-"});
            EXPECT_NE(text.out.find(language == TLanguage::Polish ? "ROZWIĄZANIE KROK PO KROKU"
                                                                  : "STEP-BY-STEP SOLUTION"),
                      std::string::npos);
            EXPECT_NE(
                text.out.find(language == TLanguage::Polish ? "7. Sprawdzenie" : "7. The checks"),
                std::string::npos);
        }
    }
    // Names with what TeX reads as commands, and letters beyond ASCII: every one compiles
    // without a complaint about math mode and reads back as typed.
    {
        SetLanguage(TLanguage::Polish);
        TUklad u = LoadCircuit(std::string(AMPERNIK_SOURCE_DIR) + "/examples/dzielnik_dc.uel");
        const char* names[] = {"a\\b{c}", "$x$&#", "^_%~", "\xb3\x80\xb9\xca\"<>"};  // ł€ąĘ
        for (std::size_t e = 0; e < u.Elementy.size() && e < std::size(names); ++e)
            u.Elementy[e]->Nazwa = names[e];
        const std::string tex = WorkedSolutionLatex(u, WorkSolution(u, Solved(u, false)));
        std::ofstream(dir / "names.tex") << tex;
        std::string log;
        ASSERT_TRUE(Compile(dir, "names.tex", log))
            << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        EXPECT_EQ(log.find("invalid in math mode"), std::string::npos) << log;
        if (!Which("pdftotext").empty()) {
            const ProcessResult text =
                RunProcess(Which("pdftotext"), {(dir / "names.pdf").string(), "-"});
            for (const char* typed : {"^_%~", "\u0142\u20ac\u0105\u0118"})
                EXPECT_NE(text.out.find(typed), std::string::npos) << typed << "\n" << text.out;
        }
    }
    SetLanguage(TLanguage::Polish);
    fs::remove_all(dir);
}

}  // namespace
