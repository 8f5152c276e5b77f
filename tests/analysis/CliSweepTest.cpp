// ampernik-cli sweep: CSV with one row per ω, the resonances in the JSON, and its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/CircuitFile.h"
#include "support/CircuitBuilder.h"
#include "support/RunProcess.h"

namespace {

namespace fs = std::filesystem;

// Sweeps a series RLC circuit over a range of ω through the command-line program and checks the
// CSV, the JSON and the refusals. SetUp writes the circuit file once for each test, and the tests
// differ only in the options they add after it. The expected values can be worked out by hand from
// R, L and C, so no library solve is needed here.
class CliSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ampernik-cli-sweep-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // 10 V on a series 10 Ω, 0.1 H, 100 µF branch: resonance at 316.227766... rad/s.
        CircuitBuilder b;
        // Two nodes joined by two branches: the source is branch 1 and the RLC chain branch 2, the
        // numbers that the options and the output use. There is no branch 3, which the refusal
        // test relies on.
        const int32_t n1 = b.Node(0, 0), n2 = b.Node(0, 96);
        const int32_t g0 = b.Branch({n2, n1});
        const int32_t g1 = b.Branch({n1, b.Bend(96, 0), b.Bend(96, 96), n2});
        b.Source(g0, {10, 0}, "1");
        b.Resistor(g1, 10, "1");
        b.Inductor(g1, 0.1L, "1");
        b.Capacitor(g1, 1e-4L, "1");
        b.Loop({g0, g1});
        b.Pulsacja(314);
        file_ = (dir_ / "rlc.uel").string();
        SaveCircuit(b.Take(), file_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static ProcessResult Sweep(std::vector<std::string> args) {
        args.insert(args.begin(), "sweep");
        return RunProcess(AMPERNIK_CLI_PATH, args);
    }

    fs::path dir_;
    std::string file_;
};

TEST_F(CliSweepTest, CsvHasAHeaderAndOneRowPerOmega) {
    // Three linear points from 100 to 200 are 100, 150 and 200, so four lines with the header.
    // With --branches 2 only the columns of that branch appear.
    const ProcessResult r = Sweep({file_, "--from", "100", "--to", "200", "--points", "3",
                                   "--linear", "--branches", "2", "--csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream in(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "omega,I2_re,I2_im,U2_re,U2_im,Z2_re,Z2_im");
    EXPECT_EQ(lines[1].substr(0, 4), "100,");
    EXPECT_EQ(lines[2].substr(0, 4), "150,");
    // Z2 at 200 rad/s: 10 + j(20 - 50) Ω.
    EXPECT_NE(lines[3].find(",10,-30"), std::string::npos) << lines[3];
}

TEST_F(CliSweepTest, JsonListsTheResonanceWithItsFrequency) {
    const ProcessResult r = Sweep({file_, "--from", "10", "--to", "1e4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    // No --points is given, so this also fixes the default of 200, and without --branches both
    // branches are listed.
    EXPECT_EQ(j["omega"].size(), 200u);
    ASSERT_EQ(j["branches"].size(), 2u);
    EXPECT_EQ(j["branches"][1]["number"], 2);
    bool reactance = false;
    for (const auto& res : j["resonances"]) {
        // Both resonances (the branch's X = 0 and the source branch's current maximum) to 1e-9.
        EXPECT_NEAR(res["omega"].get<double>(), 316.22776601683793, 316.3e-9);
        // The frequency is ω / 2π: 316.2278 / 6.28319 = 50.3292 Hz. Both tolerances are the
        // expected value times 1e-9.
        EXPECT_NEAR(res["frequency"].get<double>(), 50.329212104487, 50.33e-9);
        reactance = reactance || (res["kind"] == "reactance" && res["branch"] == 2);
    }
    // The loop passes on an empty list, so this makes sure that the reactance resonance of branch
    // 2 was really found.
    EXPECT_TRUE(reactance) << j["resonances"].dump();
}

TEST_F(CliSweepTest, BadOptionsAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {{"--from", "0", "--to", "10"}, "większy od zera"},
             {{"--from", "abc", "--to", "10"}, "Nieprawidłowa pulsacja --from"},
             {{"--from", "1", "--to", "10", "--points", "1"}, "od 2 do"},
             {{"--from", "1", "--to", "10", "--branches", "3"}, "Nie ma gałęzi '3'"}}) {
        // The file is valid in each case, so the refusal can come only from the options. Just a
        // part of the message is compared, enough to tell which check refused.
        std::vector<std::string> args = {file_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Sweep(args);
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
    }
}

}  // namespace
