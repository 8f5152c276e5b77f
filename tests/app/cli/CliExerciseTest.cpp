// ampernik-cli exercise and check: a set of exercises as a teacher makes it, checked as a
// student's answers are, and the refusals of both.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "analysis/Analysis.h"
#include "analysis/Exercise.h"
#include "analysis/LoopCheck.h"
#include "model/CircuitFile.h"
#include "support/CliFixture.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class CliExerciseTest : public CliTest {
protected:
    void WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name)) << text;
    }
    std::string PdfText(const fs::path& pdf) const {
        const ProcessResult r = RunProcess("/usr/bin/pdftotext", {pdf.string(), "-"});
        EXPECT_EQ(r.exitCode, 0) << r.err << " (pdftotext comes with poppler-utils)";
        return r.out;
    }
};

TEST_F(CliExerciseTest, WritesTheSetAndItsKeyTheSameForTheSameSeed) {
#ifndef AMPERNIK_HAS_REPORT
    GTEST_SKIP() << "built without the GUI: no ampernik-report";
#endif
    const fs::path out = Path("set");
    const ProcessResult r =
        Cli("exercise", {"--loops", "3", "--ac", "--current-sources", "1", "--count", "2", "--seed",
                         "9", "--out", out.string(), "--lang", "en"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* name :
         {"exercise-01.uel", "exercise-02.uel", "exercises.pdf", "key.pdf", "key.json"})
        EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
    EXPECT_FALSE(fs::exists(out / "exercise-03.uel"));
    const json key = json::parse(ReadAll(out / "key.json"));
    ASSERT_EQ(key["exercises"].size(), 2u);
    // The key holds what the circuits solve to, each circuit with its complete loops.
    for (const json& entry : key["exercises"]) {
        const TUklad u = LoadCircuit((out / entry["file"].get<std::string>()).string());
        EXPECT_TRUE(CheckLoops(u).Ok);
        EXPECT_EQ(u.Pulsacja, entry["omega"].get<double>());
        const TAnalysis a = Analyse(u, TAnalysisMode::AC, u.Pulsacja);
        ASSERT_EQ(entry["branches"].size(), u.Galezie.size());
        for (size_t b = 0; b < u.Galezie.size(); ++b) {
            const json& v = entry["branches"][std::to_string(b + 1)];
            EXPECT_NEAR(v[0].get<double>(), static_cast<double>(a.BranchCurrents[b].re), 1e-9);
            EXPECT_NEAR(v[1].get<double>(), static_cast<double>(a.BranchCurrents[b].im), 1e-9);
        }
        EXPECT_EQ(entry["loops"].size(), u.Oczka.size());
    }
    // The tasks in English, one per sheet; the key with its answers and the reports.
    const std::string tasks = PdfText(out / "exercises.pdf");
    EXPECT_NE(tasks.find("Exercise 1"), std::string::npos);
    EXPECT_NE(tasks.find("Exercise 2"), std::string::npos);
    EXPECT_NE(tasks.find("rad/s"), std::string::npos);
    const std::string keyText = PdfText(out / "key.pdf");
    EXPECT_NE(keyText.find("Answers: exercise 2"), std::string::npos);
    EXPECT_NE(keyText.find("Branch currents"), std::string::npos);

    // The same options again: the same circuits and key.
    const fs::path again = Path("again");
    ASSERT_EQ(Cli("exercise", {"--loops", "3", "--ac", "--current-sources", "1", "--count", "2",
                               "--seed", "9", "--out", again.string(), "--lang", "en"})
                  .exitCode,
              0);
    for (const char* name : {"exercise-01.uel", "exercise-02.uel", "key.json"})
        EXPECT_EQ(ReadAll(out / name), ReadAll(again / name)) << name;
}

TEST_F(CliExerciseTest, WithoutReportProgramExerciseSaysSo) {
#ifdef AMPERNIK_HAS_REPORT
    GTEST_SKIP() << "this build has ampernik-report";
#else
    const ProcessResult r = Cli("exercise", {"--loops", "2", "--out", Path("x").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("polecenie exercise jest niedostępne"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("x")));
#endif
}

TEST_F(CliExerciseTest, CheckJudgesTheKeyAndTheMistakes) {
    // An exercise and its answers in the form of key.json.
    TExerciseOptions o;
    o.Loops = 3;
    o.Seed = 4;
    const TExercise ex = GenerateExercise(o, 0);
    const std::string circuit = Save(ex.Uklad, "dc.uel");
    json entry = {{"branches", json::object()}, {"loops", json::object()}};
    for (size_t b = 0; b < ex.BranchRe.size(); ++b)
        entry["branches"][std::to_string(b + 1)] = static_cast<double>(ex.BranchCurrent(b).re);
    for (size_t l = 0; l < ex.LoopRe.size(); ++l)
        entry["loops"][std::to_string(l + 1)] = static_cast<double>(ex.LoopCurrent(l).re);
    // The key itself is right, every answer.
    WriteText("right.json", entry.dump());
    const json right = ParseOk(Cli("check", {circuit, "--answers", Path("right.json").string()}));
    ASSERT_EQ(right["verdicts"].size(), entry["branches"].size() + entry["loops"].size());
    for (const json& v : right["verdicts"]) EXPECT_EQ(v["verdict"], "correct") << v.dump();
    // Branch 1 with its sign flipped, branch 2 a hair off, branch 3 far off; no loops.
    json answers = {{"branches",
                     {{"1", -entry["branches"]["1"].get<double>()},
                      {"2", entry["branches"]["2"].get<double>() * 1.004},
                      {"3", entry["branches"]["3"].get<double>() * 7.3 + 0.011}}}};
    WriteText("mixed.json", answers.dump());
    const json mixed = ParseOk(Cli("check", {circuit, "--answers", Path("mixed.json").string()}));
    ASSERT_EQ(mixed["verdicts"].size(), 3u);
    EXPECT_EQ(mixed["verdicts"][0],
              json({{"branch", 1},
                    {"verdict", "sign"},
                    {"hint", "Znak przeciwny: sprawdź zwrot prądu względem strzałki gałęzi."}}));
    EXPECT_EQ(mixed["verdicts"][1]["verdict"], "correct");
    EXPECT_EQ(mixed["verdicts"][2]["verdict"], "wrong");
    // A tolerance of 0.1 % makes the hair count.
    const json strict = ParseOk(Cli("check", {circuit, "--answers", Path("mixed.json").string(),
                                              "--tolerance", "0.001", "--lang", "en"}));
    EXPECT_EQ(strict["verdicts"][1]["verdict"], "wrong");
    EXPECT_EQ(strict["verdicts"][0]["hint"],
              "Opposite sign: check the current's direction against the branch arrow.");
}

TEST_F(CliExerciseTest, RefusalsSayWhyAndWriteNothing) {
#ifndef AMPERNIK_HAS_REPORT
    GTEST_SKIP() << "built without the GUI: no ampernik-report";
#endif
    const fs::path out = Path("none");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--loops", "6", "--out", out.string()}, "--loops"},
        {{"--loops", "3", "--current-sources", "3", "--out", out.string()}, "--current-sources"},
        {{"--loops", "x", "--out", out.string()}, "--loops"},
        {{"--loops", "2", "--count", "0", "--out", out.string()}, "--count"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = Cli("exercise", c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    WriteText("file", "x");
    const ProcessResult notFolder =
        Cli("exercise", {"--loops", "2", "--out", Path("file").string(), "--lang", "en"});
    EXPECT_EQ(notFolder.exitCode, 1);
    EXPECT_NE(notFolder.err.find("is not a folder"), std::string::npos) << notFolder.err;
}

TEST_F(CliExerciseTest, CheckRefusesBadAnswersFiles) {
    TExerciseOptions o;
    const std::string circuit = Save(GenerateExercise(o, 0).Uklad, "ok.uel");
    const struct {
        std::string answers;
        std::string says;
    } bad[] = {
        {"{not json", "nie jest poprawnym plikiem JSON"},
        {"{\"loops\": {}}", "„branches”"},
        {"{\"branches\": {\"99\": 1}}", "„99” nie jest numerem gałęzi"},
        {"{\"branches\": {\"1\": \"a\"}}", "„1” nie jest liczbą"},
        {"{\"branches\": {\"1\": [1]}}", "„1” nie jest liczbą"},
        {"{\"branches\": {\"1\": 1e400}}", "liczbę spoza zakresu: 1e400."},
        {"{\"branches\": {\"1\": [0, -2e308]}}", "liczbę spoza zakresu: -2e308."},
        {"{\"branches\": {\"1\": 1, \"01\": 2}}", "Prąd gałęzi 1 podany dwa razy: „1” i „01”."},
        {"{\"branches\": {}, \"loops\": {\" 2\": 1, \"2\": 1}}", "Prąd oczka 2 podany dwa razy"},
    };
    for (const auto& b : bad) {
        WriteText("bad.json", b.answers);
        const ProcessResult r = Cli("check", {circuit, "--answers", Path("bad.json").string()});
        EXPECT_EQ(r.exitCode, 1) << b.answers;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
    }
    WriteText("good.json", "{\"branches\": {\"1\": 1}}");
    const ProcessResult tol =
        Cli("check", {circuit, "--answers", Path("good.json").string(), "--tolerance", "2"});
    EXPECT_EQ(tol.exitCode, 1);
    EXPECT_NE(tol.err.find("Tolerancja"), std::string::npos) << tol.err;
}

}  // namespace
