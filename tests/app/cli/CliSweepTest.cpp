// ampernik-cli sweep: JSON a point to a line with the resonances, CSV with one row per ω, the
// output streamed (memory bounded whatever the points and branches), written to a file only
// once complete, progress and Ctrl+C, and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/FullMeshCircuit.h"
#include "model/CircuitFile.h"
#include "support/CircuitBuilder.h"
#include "support/CliFixture.h"
#include "support/Sanitizers.h"

namespace {

namespace fs = std::filesystem;

class CliSweepTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        // 10 V on a series 10 Ω, 0.1 H, 100 µF branch: resonance at 316.227766... rad/s.
        CircuitBuilder b;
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
    static ProcessResult Sweep(std::vector<std::string> args, const ProcessOptions& o = {}) {
        return Cli("sweep", std::move(args), o);
    }
    // The full board, 157 branches and 70 loops, with one voltage source (the others made
    // resistors), so that a point costs one solve.
    std::string FullBoard() {
        TUklad u = bench::FullMesh();
        bool first = true;
        for (auto& e : u.Elementy) {
            if (e->Kind() != TElementKind::Zrodlo || std::exchange(first, false)) continue;
            std::unique_ptr<TElement> r = NewElement(TElementKind::Rezystor);
            r->X = e->X;
            r->Y = e->Y;
            r->Kat = e->Kat;
            r->Nazwa = e->Nazwa + "0";
            SetElementValue(*r, {5, 0});
            e = std::move(r);
        }
        const std::string path = (dir_ / "board.uel").string();
        SaveCircuit(u, path);
        return path;
    }
    std::vector<std::string> Folder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string file_;
};

TEST_F(CliSweepTest, CsvHasAHeaderAndOneRowPerOmega) {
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

TEST_F(CliSweepTest, JsonListsTheResonancesEachAPointOfTheCurves) {
    const ProcessResult r = Sweep({file_, "--from", "10", "--to", "1e4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["branches"], nlohmann::json({1, 2}));
    // 200 points and the one both resonances share.
    const nlohmann::json& points = j["points"];
    ASSERT_EQ(points.size(), 201u);
    ASSERT_EQ(j["resonances"].size(), 2u);
    for (const auto& res : j["resonances"]) {
        EXPECT_NEAR(res["omega"].get<double>(), 316.22776601683793, 316.3e-15);
        EXPECT_NEAR(res["frequency"].get<double>(), 50.329212104487, 50.33e-12);
        std::size_t k = 0;
        while (k < points.size() && points[k]["omega"] != res["omega"]) ++k;
        ASSERT_LT(k, points.size()) << res.dump();
        // The peak: E / R = 1 A in both branches, in phase with the source.
        EXPECT_NEAR(points[k]["current"][1][0].get<double>(), 1.0, 1e-12);
        EXPECT_NEAR(points[k]["current"][1][1].get<double>(), 0.0, 1e-12);
    }
    EXPECT_EQ(j["resonances"][0]["kind"], "input");
    EXPECT_EQ(j["resonances"][0]["branch"], 1);
    EXPECT_EQ(j["resonances"][0]["element"], 1);
    EXPECT_EQ(j["resonances"][1]["kind"], "reactance");
    EXPECT_EQ(j["resonances"][1]["branch"], 2);
    EXPECT_FALSE(j["resonances"][1].contains("element"));
    EXPECT_TRUE(j["unsolved"].empty());
}

TEST_F(CliSweepTest, RepeatedBranchesAreSweptOnceWithinAMemoryLimit) {
    std::string list = "1";
    for (int k = 1; k < 200; ++k) list += ",1";
    ProcessOptions limited;
#if !defined(AMPERNIK_UNDER_ASAN)  // which needs more address space than any such limit
    limited.addressSpaceLimit = std::size_t{4000000} << 10;
#endif
    const ProcessResult r = Sweep(
        {file_, "--from", "1", "--to", "1e3", "--points", "100000", "--branches", list, "--csv"},
        limited);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "omega,I1_re,I1_im,U1_re,U1_im,Z1_re,Z1_im");
    // 100,000 rows, the resonance's row and the header.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 100002);
}

TEST_F(CliSweepTest, ManyPointsOfEveryBranchStreamWithinBoundedMemory) {
#if defined(AMPERNIK_UNDER_ASAN)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
    // 5,000 points of 157 branches: some 100 MB of JSON, whose document held at once would take
    // more than the limit.
    const std::string board = FullBoard();
    const std::string out = (dir_ / "board.json").string();
    ProcessOptions limited;
    limited.addressSpaceLimit = std::size_t{512} << 20;
    limited.timeout = std::chrono::minutes(5);
    const ProcessResult r =
        Sweep({board, "--from", "10", "--to", "1e5", "--points", "5000", "--out", out}, limited);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, out + "\n");
    EXPECT_GT(fs::file_size(out), std::uintmax_t{50} << 20);
    // A point to a line: read line by line, not as one document.
    std::ifstream in(out);
    std::size_t points = 0;
    std::string line, last;
    while (std::getline(in, line)) {
        if (line.rfind("    {\"omega\": ", 0) != 0 || line.find("\"current\"") == std::string::npos)
            continue;
        if (points++ == 0) {
            const nlohmann::json p = nlohmann::json::parse(line.substr(0, line.size() - 1));
            EXPECT_EQ(p["omega"], 10);
            EXPECT_EQ(p["current"].size(), 157u);
        }
        last = line;
    }
    EXPECT_GE(points, 5000u);
    EXPECT_EQ(nlohmann::json::parse(last)["omega"], 100000);
#endif
}

TEST_F(CliSweepTest, OutOfMemoryIsAMessageAndLeavesNoFile) {
#if defined(AMPERNIK_UNDER_ASAN)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limits leave";
#else
    // Tighter and tighter limits: every thread of the sweep may run out at once.
    const std::string board = FullBoard();
    const std::string out = (dir_ / "board.json").string();
    const std::vector<std::string> before = Folder();
    int refused = 0;
    for (std::size_t mib = 16; mib <= 96; mib += 8) {
        SCOPED_TRACE(mib);
        ProcessOptions limited;
        limited.addressSpaceLimit = mib << 20;
        const ProcessResult r = Sweep(
            {board, "--from", "10", "--to", "1e5", "--points", "3000", "--out", out}, limited);
        if (r.exitCode == 0) {
            fs::remove(out);
            continue;
        }
        ++refused;
        EXPECT_EQ(r.exitCode, 1) << r.signal;
        EXPECT_NE(r.err.find("Za mało pamięci do wykonania polecenia."), std::string::npos)
            << r.err;
        EXPECT_EQ(Folder(), before);
    }
    EXPECT_GT(refused, 0);
#endif
}

TEST_F(CliSweepTest, CtrlCStopsWithProgressShownAndLeavesTheFileAsItWas) {
    const std::string board = FullBoard();
    const std::string out = (dir_ / "kept.csv").string();
    std::ofstream(out) << "old\n";
    const std::vector<std::string> before = Folder();
    ProcessOptions o;
    o.interruptOnErr = "Charakterystyki: ";  // the progress shown after the first second
    o.timeout = std::chrono::minutes(5);
    const ProcessResult r = Sweep({board, "--from", "10", "--to", "1e5", "--points", "100000",
                                   "--branches", "1", "--csv", "--out", out},
                                  o);
    EXPECT_EQ(r.signal, SIGINT) << r.err;
    EXPECT_NE(r.err.find(" z 100000 punktów ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Obliczanie charakterystyk przerwano."), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old\n");
    EXPECT_EQ(Folder(), before);  // no temporary left behind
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
             {{"--from", "1", "--to", "10", "--branches", "3"}, "Nie ma gałęzi '3'"},
             {{"--from", "1", "--to", "10", "--out", "/nonexistent/x.json"}, "nonexistent"}}) {
        std::vector<std::string> args = {file_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Sweep(args);
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
    }
}

}  // namespace
