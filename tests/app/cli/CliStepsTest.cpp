// ampernik-cli solve --steps and --exact on the examples: the worked solution's steps in order
// with the solve's numbers, and exact fractions that satisfy the circuit's laws exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/ExactSolve.h"
#include "model/CircuitFile.h"
#include "support/CliFixture.h"
#include "support/Solved.h"

namespace {

class CliStepsTest : public CliTest {};

const char* const kExamples[] = {"dzielnik_dc.uel", "mostek.uel", "rlc_ac.uel"};

std::string Example(const std::string& name) {
    return std::string(AMPERNIK_SOURCE_DIR) + "/examples/" + name;
}

// "12/71", "-3/7+5/14j", "5/14j" read back.
TExactComplex ParseFraction(const std::string& s) {
    TExactComplex z{0, 0};
    if (s.empty() || s.back() != 'j') {
        z.Re = TRational(s);
    } else {
        std::size_t cut = s.size() - 1;
        std::size_t sign = std::string::npos;
        for (std::size_t i = cut; i-- > 1;)
            if (s[i] == '+' || s[i] == '-') {
                sign = i;
                break;
            }
        const std::string im = s.substr(sign == std::string::npos ? 0 : sign,
                                        cut - (sign == std::string::npos ? 0 : sign));
        z.Im = TRational(im[0] == '+' ? im.substr(1) : im);
        if (sign != std::string::npos) z.Re = TRational(s.substr(0, sign));
    }
    return z;
}

TEST_F(CliStepsTest, ExactFractionsOfEveryExampleObeyTheCircuitsLawsExactly) {
    EXPECT_EQ(FractionText(ParseFraction("-3/7+5/14j")), "-3/7+5/14j");
    EXPECT_EQ(FractionText(ParseFraction("5/14j")), "5/14j");
    for (const char* name : kExamples) {
        SCOPED_TRACE(name);
        const nlohmann::json j = ParseOk(Cli("solve", {Example(name), "--exact"}));
        ASSERT_TRUE(j.contains("loop_equations"));
        const TUklad u = LoadCircuit(Example(name));
        const TAnalysis a = Solved(u, j["mode"] == "ac");
        // The unknowns solve the rows exactly.
        const TExactMatrix A = ExactLoopMatrix(u, a);
        std::vector<TExactComplex> x;
        for (const auto& s : j["loop_equations"]["solution_exact"]) x.push_back(ParseFraction(s));
        ASSERT_EQ(x.size(), A.size());
        for (std::size_t i = 0; i < A.size(); ++i) {
            TExactComplex sum{0, 0};
            for (std::size_t k = 0; k < x.size(); ++k) {
                sum.Re += A[i][k].Re * x[k].Re - A[i][k].Im * x[k].Im;
                sum.Im += A[i][k].Re * x[k].Im + A[i][k].Im * x[k].Re;
            }
            EXPECT_EQ(sum, A[i][x.size()]) << "row " << i;
        }
        // The branch currents meet at every node exactly, and lie next to the decimals.
        std::vector<TExactComplex> out(u.Punkty.size(), TExactComplex{0, 0});
        for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
            const nlohmann::json& br = j["branches"][b];
            const TExactComplex i = ParseFraction(br.at("current_exact"));
            const TComplex f = ToComplex(i);
            EXPECT_NEAR(static_cast<double>(f.re), br["current"][0].get<double>(), 1e-12);
            EXPECT_NEAR(static_cast<double>(f.im), br["current"][1].get<double>(), 1e-12);
            const TComplex v = ToComplex(ParseFraction(br.at("voltage_exact")));
            EXPECT_NEAR(static_cast<double>(v.re), br["voltage"][0].get<double>(),
                        1e-12 * (1 + std::fabs(br["voltage"][0].get<double>())));
            const TGalaz& g = u.Galezie[b];
            out[g.Punkty.front()].Re += i.Re;
            out[g.Punkty.front()].Im += i.Im;
            out[g.Punkty.back()].Re -= i.Re;
            out[g.Punkty.back()].Im -= i.Im;
        }
        for (const TExactComplex& z : out) EXPECT_EQ(z, (TExactComplex{0, 0}));
    }
    // The bridge of the examples, by hand: 10 V into 10, 20, 30, 40 and 50 Ω gives I1 = 12/71 A.
    const nlohmann::json d = ParseOk(Cli("solve", {Example("mostek.uel"), "--exact"}));
    EXPECT_EQ(d["branches"][0]["current_exact"], "12/71");
}

TEST_F(CliStepsTest, StepsInOrderWithTheSolvesNumbersInTheChosenLanguage) {
    const std::vector<std::string> kinds = {"count",    "impedances",      "equations", "matrix",
                                            "solution", "branch_currents", "checks"};
    for (const char* name : kExamples) {
        SCOPED_TRACE(name);
        const nlohmann::json en =
            ParseOk(Cli("solve", {Example(name), "--steps", "--details", "--lang", "en"}));
        const nlohmann::json pl = ParseOk(Cli("solve", {Example(name), "--steps", "--lang", "pl"}));
        ASSERT_EQ(en.at("steps").size(), kinds.size());
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            EXPECT_EQ(en["steps"][k]["kind"], kinds[k]);
            EXPECT_EQ(pl["steps"][k]["kind"], kinds[k]);
            EXPECT_NE(en["steps"][k]["title"], pl["steps"][k]["title"]);
        }
        EXPECT_EQ(en["steps"][0]["title"], "1. The number of loops");
        EXPECT_EQ(pl["steps"][0]["title"], "1. Liczba oczek");
        // The solution's unknowns carry the solve's values; the checks close.
        const nlohmann::json& unknowns = en["loop_equations"]["unknowns"];
        int found = 0;
        for (const auto& it : en["steps"][4]["items"])
            for (std::size_t k = 0; k < unknowns.size(); ++k)
                if (it.value("label", "") == unknowns[k] && it.contains("value")) {
                    EXPECT_EQ(it["value"], en["loop_equations"]["solution"][k]);
                    ++found;
                }
        EXPECT_EQ(found, static_cast<int>(unknowns.size()));
        for (const auto& it : en["steps"][5]["items"])
            EXPECT_EQ(it["value"], en["branches"][it["branch"].get<int>() - 1]["current"]);
        for (const auto& it : en["steps"][6]["items"]) EXPECT_LE(it.at("residual"), 1e-12);
    }
}

#ifdef AMPERNIK_HAS_REPORT
// --latex alone writes the document and nothing else; a folder that is not there is a message.
TEST_F(CliStepsTest, ReportLatexWritesTheWorkedSolution) {
    const std::string tex = Path("bridge.tex").string();
    const ProcessResult r = Cli("report", {Example("mostek.uel"), "--latex", tex, "--lang", "en"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = ReadAll(tex);
    EXPECT_EQ(text.rfind("\\documentclass", 0), 0u);
    EXPECT_NE(text.find("\\begin{circuitikz}"), std::string::npos);
    EXPECT_NE(text.find("STEP-BY-STEP SOLUTION"), std::string::npos);
    EXPECT_NE(text.find("12/71"), std::string::npos);
    EXPECT_NE(text.find("\\end{document}"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Path("bridge.pdf")));
    const ProcessResult bad =
        Cli("report", {Example("mostek.uel"), "--latex", Path("none/x.tex").string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(bad.err.empty());
}

// The report's step pages read back from the PDF in both languages, the fraction beside its
// decimal and the almost-equal sign copyable.
TEST_F(CliStepsTest, ReportStepsPagesReadBack) {
    for (const auto& [code, heading, check] :
         {std::tuple{"pl", "ROZWI\u0104ZANIE KROK PO KROKU", "7. Sprawdzenie"},
          std::tuple{"en", "STEP-BY-STEP SOLUTION", "7. The checks"}}) {
        SCOPED_TRACE(code);
        const std::filesystem::path pdf = Path("steps.pdf"), txt = Path("steps.txt");
        const ProcessResult r = Cli(
            "report", {Example("mostek.uel"), "--steps", "--out", pdf.string(), "--lang", code});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string cmd = "pdftotext '" + pdf.string() + "' '" + txt.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const std::string text = ReadAll(txt);
        EXPECT_NE(text.find(heading), std::string::npos);
        EXPECT_NE(text.find(check), std::string::npos);
        EXPECT_NE(text.find("= 12/71 A \u2248 169.014 mA"), std::string::npos);
        EXPECT_NE(text.find("\u0394 = 7100"), std::string::npos);
    }
}
#endif

}  // namespace
