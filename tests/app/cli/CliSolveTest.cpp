// ampernik-cli solve: the JSON it prints for circuit files, and how it fails.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/Details.h"
#include "analysis/LoopEquations.h"
#include "analysis/LoopSuggest.h"
#include "bench/FullMeshCircuit.h"
#include "model/CircuitFile.h"
#include "platform/Errors.h"
#include "support/CircuitBuilder.h"
#include "support/CliFixture.h"
#include "support/Sanitizers.h"
#include "support/Solved.h"

namespace {

namespace fs = std::filesystem;

class CliSolveTest : public CliTest {
protected:
    static ProcessResult Solve(std::vector<std::string> args, const ProcessOptions& o = {}) {
        return Cli("solve", std::move(args), o);
    }
};

// A 10 V source and a current source with 3 Ω and an RL branch around two meshes.
TUklad Sample(Extended omega) {
    CircuitBuilder b;
    const int32_t a = b.Node(0, 0), p = b.Node(96, 0), q = b.Node(96, 96);
    const int32_t g0 = b.Branch({a, p}), g1 = b.Branch({p, q}), g2 = b.Branch({q, a}),
                  g3 = b.Branch({p, b.Bend(192, 0), b.Bend(192, 96), q});
    b.Source(g0, {10, 1}, "1");
    b.Resistor(g0, 3);
    b.Resistor(g1, 7);
    b.Inductor(g1, 0.02L);
    b.Resistor(g2, 1.5L);
    b.CurrentSource(g3, {0.3L, 0}, "\xB9z", -1);  // "ąz" in Windows-1250
    b.Capacitor(g2, 1e-3L);
    b.Loop({g0, g1, g2});
    b.Loop({g1, g3});
    b.Pulsacja(omega);
    return b.Take();
}

void ExpectPair(const nlohmann::json& j, const TComplex& z) {
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].get<double>(), static_cast<double>(z.re));
    EXPECT_EQ(j[1].get<double>(), static_cast<double>(z.im));
}

void ExpectResults(const nlohmann::json& j, const TUklad& u, const TAnalysis& solved, bool ac) {
    ASSERT_EQ(j.at("branches").size(), u.Galezie.size());
    for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
        const nlohmann::json& br = j["branches"][b];
        ExpectPair(br.at("current"), solved.BranchCurrents[b]);
        ExpectPair(br.at("voltage"), solved.BranchVoltages[b]);
        EXPECT_EQ(br.contains("impedance"), ac);
        if (ac) ExpectPair(br["impedance"], solved.BranchImpedances[b]);
    }
    const nlohmann::json& js = j.at("current_sources");
    ASSERT_EQ(js.size(), 1u);
    EXPECT_EQ(js[0].at("element"), 6);  // the sixth in the element list
    EXPECT_EQ(js[0].at("nazwa"), "ąz");
    ASSERT_EQ(solved.SourceVoltages.size(), 1u);
    ExpectPair(js[0].at("voltage"), solved.SourceVoltages[0]);
    const nlohmann::json& jc = j.at("capacitors");
    ASSERT_EQ(jc.size(), 1u);
    EXPECT_EQ(jc[0].at("element"), 7);
    EXPECT_EQ(jc[0].at("nazwa"), "");
    ASSERT_EQ(solved.CapacitorVoltages.size(), 1u);
    ExpectPair(jc[0].at("voltage"), solved.CapacitorVoltages[0]);
    // DC takes E = 10 + 1j as 10 V, and says so.
    const nlohmann::json& jw = j.at("warnings");
    if (ac) {
        EXPECT_TRUE(jw.empty());
    } else {
        ASSERT_EQ(jw.size(), 1u);
        EXPECT_EQ(jw[0].at("element"), 1);
        EXPECT_EQ(jw[0].at("text"),
                  "Analiza DC pominęła część urojoną wartości E1 i użyła jej części rzeczywistej.");
    }
}

TEST_F(CliSolveTest, ModesFollowTheFileOrTheOptions) {
    struct Case {
        const char* name;
        Extended stored;
        std::vector<std::string> options;
        bool ac;
        Extended omega;
    } cases[] = {
        {"stored 0: DC", 0, {}, false, 0},
        {"stored omega: AC", 314, {}, true, 314},
        {"--dc over a stored omega", 314, {"--dc"}, false, 0},
        {"--omega over a stored 0", 0, {"--omega", "1000.5"}, true, 1000.5L},
        {"--omega over a stored omega", 314, {"--omega", "50"}, true, 50},
        {"--omega in exponent form", 0, {"--omega", "2.5e3"}, true, 2500},
        {"--omega with blanks around it", 0, {"--omega", " \t50 "}, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Save(Sample(c.stored), "sample.uel");
        std::vector<std::string> args = c.options;
        args.insert(args.begin(), file);
        const ProcessResult r = Solve(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const nlohmann::json j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j.at("mode"), c.ac ? "ac" : "dc");
        EXPECT_EQ(j.at("omega").get<double>(), static_cast<double>(c.omega));
        const TUklad expected = Sample(c.omega);
        ExpectResults(j, expected, Solved(expected, c.ac), c.ac);
    }
}

TEST_F(CliSolveTest, NumbersReadBackAsTheSameDouble) {
    const ProcessResult r = Solve({Save(Sample(0), "dc.uel")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const TAnalysis expected = Solved(Sample(0), false);
    // The text of every branch current, read back, is the solver's double, in at most 17
    // significant digits (the shortest text that does so).
    const std::regex current(R"re("current": \[\s*([-+.0-9eE]+),)re");
    size_t b = 0;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), current);
         it != std::sregex_iterator(); ++it, ++b) {
        ASSERT_LT(b, expected.BranchCurrents.size());
        const std::string text = (*it)[1].str();
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, static_cast<double>(expected.BranchCurrents[b].re)) << text;
        std::string digits = text.substr(0, text.find_first_of("eE"));
        std::erase_if(digits, [](char c) { return c == '-' || c == '.'; });
        digits.erase(0, digits.find_first_not_of('0'));
        EXPECT_LE(digits.size(), 17u) << text;
    }
    EXPECT_EQ(b, expected.BranchCurrents.size());
}

TEST_F(CliSolveTest, OmegaWithAPointUnderThePolishLocale) {
    if (!LocaleInstalled("pl_PL.UTF-8")) GTEST_SKIP() << "pl_PL.UTF-8 is not generated here";
    ProcessOptions polish;
    polish.env = {{"LC_ALL", "pl_PL.UTF-8"}};
    const ProcessResult r = Solve({Save(Sample(0), "pl.uel"), "--omega", "314.5"}, polish);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out).at("omega").get<double>(), 314.5);
    // The Polish form is not the command line's.
    const ProcessResult comma = Solve({Save(Sample(0), "pl.uel"), "--omega", "314,5"}, polish);
    EXPECT_EQ(comma.exitCode, 1);
    EXPECT_EQ(comma.err, "Nieprawidłowa pulsacja: '314,5'.\n");
}

// Every file format the tools print (JSON, CSV, SPICE) is the same, byte for byte, under the C,
// Polish and English locales; --lang fixes the language of the texts in them.
TEST_F(CliSolveTest, OutputIsTheSameUnderEveryLocale) {
    const std::string dc = Save(Sample(0), "dc.uel"), ac = Save(Sample(314.5L), "ac.uel");
    const std::vector<std::vector<std::string>> commands = {
        {"dump", ac},
        {"solve", ac, "--details"},
        {"solve", dc, "--details"},
        {"loops", ac},
        {"loops", ac, "--suggest"},
        {"sweep", ac, "--from", "0.5", "--to", "2.5e4", "--points", "7"},
        {"sweep", ac, "--from", "0.5", "--to", "2.5e4", "--points", "7", "--csv"},
        {"spice", ac},
        {"spice", dc},
    };
    int tried = 0;
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + command.back());
        std::vector<std::string> args = command;
        args.insert(args.end(), {"--lang", "pl"});
        const ProcessResult plain = RunProcess(AMPERNIK_CLI_PATH, args);
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        for (const char* locale : {"pl_PL.UTF-8", "en_US.UTF-8"}) {
            if (!LocaleInstalled(locale)) continue;
            ++tried;
            for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
                SCOPED_TRACE(std::string(var) + "=" + locale);
                ProcessOptions o;
                o.env = {{var, locale}};
                const ProcessResult r = RunProcess(AMPERNIK_CLI_PATH, args, o);
                EXPECT_EQ(r.exitCode, 0) << r.err;
                EXPECT_EQ(r.out, plain.out);
            }
        }
    }
    if (tried < 2 * static_cast<int>(commands.size()))
        GTEST_SKIP() << "the Polish or English locale is not generated here";
}

// Out of memory is a message and exit status 1 in every subcommand, never a signal, on the
// full board (70 loops): under address-space limits from where the program just starts up to
// where the command has room enough, and most densely just below that, where the most is held
// when memory runs out. Unwinding destructors allocate too (nlohmann's), and so does starting
// a sweep's threads; a Release build inlines differently, so the suite runs in both.
TEST_F(CliSolveTest, OutOfMemoryIsAMessageInEverySubcommand) {
#if defined(AMPERNIK_UNDER_ASAN)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limits leave";
#else
    TUklad mesh = bench::FullMesh();
    mesh.Pulsacja = 1000;
    const std::string file = Save(mesh, "mesh.uel");
    // A grid of 22 x 22 nodes (924 branches, 441 meshes as loops): within the file's bounds,
    // beyond the analyses', for the commands that only read it.
    CircuitBuilder grid;
    constexpr int32_t kSide = 22;
    for (int32_t i = 0; i < kSide * kSide; ++i) grid.Node(48 * (i % kSide), 48 * (i / kSide));
    for (int32_t i = 0; i < kSide * kSide; ++i) {
        if (i % kSide + 1 < kSide) grid.Resistor(grid.Branch({i, i + 1}), 1 + i % 5, "r");
        if (i / kSide + 1 < kSide) grid.Resistor(grid.Branch({i, i + kSide}), 2, "r");
    }
    TUklad gridded = grid.Take();
    gridded.Oczka = SuggestLoops(gridded).Loops;
    const std::string big = Save(gridded, "grid.uel");
    const std::string small = Save(Sample(314), "small.uel");
    const std::string cir = (dir_ / "mesh.cir").string(), written = (dir_ / "w.uel").string(),
                      swept = (dir_ / "sweep.out").string();
    constexpr size_t kStep = 256 << 10;
    const size_t start =
        SmallestAddressSpace(AMPERNIK_CLI_PATH, {"--help"}, 1 << 20, size_t{256} << 20, kStep);
    const std::vector<std::vector<std::string>> commands = {
        {"dump", big},
        {"solve", file, "--details"},
        {"loops", big},
        {"loops", big, "--suggest", "--write", written},
        {"spice", big, "--out", cir},
        // The sweep streams to stdout as it goes; into a file it writes all or nothing.
        {"sweep", small, "--from", "1", "--to", "1e5", "--points", "5000", "--out", swept},
        {"sweep", small, "--from", "1", "--to", "1e5", "--points", "5000", "--csv", "--out", swept},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + command.back());
        const size_t enough =
            SmallestAddressSpace(AMPERNIK_CLI_PATH, command, start, size_t{256} << 20, kStep);
        ASSERT_LT(enough, size_t{256} << 20);
        std::vector<size_t> limits;
        for (size_t k = 0; k < 6; ++k) limits.push_back(start + (enough - start) * k / 6);
        for (size_t k = 1; k <= 6; ++k)
            if (enough > start + k * kStep) limits.push_back(enough - k * kStep);
        int outOfMemory = 0;
        for (size_t limit : limits) {
            SCOPED_TRACE(std::to_string(limit >> 10) + " KiB");
            ProcessOptions limited;
            limited.addressSpaceLimit = limit;
            const ProcessResult r = RunProcess(AMPERNIK_CLI_PATH, command, limited);
            ASSERT_FALSE(r.timedOut);
            ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << " " << r.err;
            if (r.exitCode == 0) continue;
            EXPECT_EQ(r.err, "Za mało pamięci do wykonania polecenia.\n");
            EXPECT_EQ(r.out, "");
            ++outOfMemory;
        }
        EXPECT_GT(outOfMemory, 0);
        // Nothing half-written beside the files.
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
#endif
}

TEST_F(CliSolveTest, AnalysisErrorsGoToStderr) {
    TUklad zeroC = Sample(100);
    static_cast<TKondensator&>(*zeroC.Elementy[6]).Wartosc = 0;
    TUklad dangling = Sample(0);
    dangling.Oczka.push_back({0, 7});
    TUklad noLoops = Sample(0);
    noLoops.Oczka.clear();
    // A finite Extended that no double holds.
    // The capacitor would open loop I in DC: an inductor, a short, takes its place.
    TUklad huge = Sample(0);
    huge.Elementy[6] = NewElement(TElementKind::Cewka);
    static_cast<TZrodlo&>(*huge.Elementy[0]).Wartosc = {1e4000L, 0};
    TUklad open = Sample(0);
    open.Oczka[1] = {1};
    TUklad dependent = Sample(0);
    dependent.Oczka[1] = dependent.Oczka[0];
    TUklad nothing;  // no branches, so no loops are needed either
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;  // empty: any message
    } cases[] = {
        {"capacitor of 0 F",
         {Save(zeroC, "c0.uel")},
         "Pojemność C (element 7) wynosi 0: dzielenie przez zero (Floating point division by "
         "zero)\n"},
        {"loop past the last branch",
         {Save(dangling, "loop.uel")},
         "Oczka: 2 z 2 potrzebnych. Błędne oczka: 3.\n"
         "Oczko 3 odwołuje się do nieistniejącej gałęzi 8.\n"},
        {"no loops",
         {Save(noLoops, "none.uel")},
         "Oczka: 0 z 2 potrzebnych. Brakuje oczek: 2. 4 gałęzie poza oczkami: 1–4.\n"},
        {"open loop", {Save(open, "open.uel")}, ""},
        {"dependent loop",
         {Save(dependent, "dep.uel")},
         "Oczka: 1 z 2 potrzebnych. Oczka zależne od wcześniejszych: 2. Brakuje oczek: 1. "
         "1 gałąź poza oczkami: 4.\n"
         "Oczko 2 jest kombinacją wcześniejszych oczek.\n"},
        {"nothing to solve",
         {Save(nothing, "nothing.uel")},
         "Układ nie ma zdefiniowanych oczek: nie ma czego obliczać.\n"},
        {"missing file", {(dir_ / "missing.uel").string()}, ""},
        {"a folder", {dir_.string()}, ""},
        {"omega not a number",
         {Save(Sample(0), "w.uel"), "--omega", "abc"},
         "Nieprawidłowa pulsacja: 'abc'.\n"},
        {"omega with trailing text",
         {Save(Sample(0), "w.uel"), "--omega", "50Hz"},
         "Nieprawidłowa pulsacja: '50Hz'.\n"},
        {"omega infinite",
         {Save(Sample(0), "w.uel"), "--omega", "inf"},
         "Nieprawidłowa pulsacja: 'inf'.\n"},
        {"omega 0",
         {Save(Sample(0), "w0.uel"), "--omega", "0"},
         "Pulsacja 0 oznacza analizę DC: użyj --dc.\n"},
        {"omega empty",
         {Save(Sample(314), "w.uel"), "--omega", ""},
         "Nieprawidłowa pulsacja: ''.\n"},
        {"omega blank",
         {Save(Sample(314), "w.uel"), "--omega", " "},
         "Nieprawidłowa pulsacja: ' '.\n"},
        {"omega negative",
         {Save(Sample(0), "w.uel"), "--omega", "-1"},
         "Pulsacja musi być większa od zera: '-1'.\n"},
        {"omega hexadecimal",
         {Save(Sample(0), "w.uel"), "--omega", "0x10"},
         "Nieprawidłowa pulsacja: '0x10'.\n"},
        {"omega with a comma",
         {Save(Sample(0), "w.uel"), "--omega", "1,5"},
         "Nieprawidłowa pulsacja: '1,5'.\n"},
        {"negative omega stored in the file",
         {Save(Sample(-314), "neg.uel")},
         "Pulsacja musi być większa od zera\n"},
        {"results beyond the double range",
         {Save(huge, "huge.uel"), "--dc"},
         "Wartość prądu gałęzi 1 (8.69565e+3998) wykracza poza zakres liczb zapisywanych w "
         "JSON.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Solve(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        if (!c.err.empty())
            EXPECT_EQ(r.err, c.err);
        else
            EXPECT_GT(r.err.size(), 10u);
    }
    // A truncated file: whatever the reader says about it.
    const std::string cut = Save(Sample(0), "t.uel");
    fs::resize_file(cut, fs::file_size(cut) - 3);
    std::string readerText;
    try {
        LoadCircuit(cut);
    } catch (const EAmpernikError& e) {
        readerText = e.what();
    }
    ASSERT_FALSE(readerText.empty());
    const ProcessResult r = Solve({cut});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, readerText + "\n");
}

// --details: the keys as documented, numbers from 1, the values of ComputeDetails, and a
// printed matrix that, times the printed solution, gives the printed right side.
TEST_F(CliSolveTest, DetailsAddElementsNodesEquationsAndBalance) {
    for (Extended omega : {0.0L, 100.0L}) {
        const bool ac = omega != 0;
        SCOPED_TRACE(ac ? "AC" : "DC");
        const std::string file = Save(Sample(omega), "details.uel");
        const ProcessResult plain = Solve({file});
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        EXPECT_FALSE(nlohmann::json::parse(plain.out).contains("elements"));
        const ProcessResult r = Solve({file, "--details"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out);
        const TUklad u = Sample(omega);
        const TAnalysis a = Solved(u, ac);
        const TCircuitDetails d = ComputeDetails(u, a);
        ExpectResults(j, u, a, ac);

        const nlohmann::json& els = j.at("elements");
        ASSERT_EQ(els.size(), 7u);
        const char* kinds = "ERRLRJC";
        for (std::size_t e = 0; e < els.size(); ++e) {
            EXPECT_EQ(els[e].at("element"), e + 1);
            EXPECT_EQ(els[e].at("kind"), std::string(1, kinds[e]));
            ExpectPair(els[e].at("current"), d.Elements[e].Current);
            ExpectPair(els[e].at("voltage"), d.Elements[e].Voltage);
            ExpectPair(els[e].at("power"), d.Elements[e].Power);
        }
        EXPECT_EQ(els[5].at("nazwa"), "ąz");
        // One U_J for the current source: its voltage, its element's and the unknown's; the
        // current through it is J, and its power U_J·J* the power it delivers.
        const nlohmann::json& uj = j.at("current_sources")[0].at("voltage");
        EXPECT_EQ(els[5].at("voltage"), uj);
        EXPECT_EQ(j.at("loop_equations").at("solution")[2], uj);
        EXPECT_NEAR(els[5].at("current")[0].get<double>(), 0.3, 1e-15);
        const double pj = els[5].at("power")[0].get<double>();
        EXPECT_NEAR(pj, uj[0].get<double>() * 0.3, 1e-12 * std::fabs(pj));
        const nlohmann::json& nodes = j.at("nodes");
        ASSERT_EQ(nodes.size(), 3u);
        for (std::size_t n = 0; n < 3; ++n) {
            EXPECT_EQ(nodes[n].at("point"), n + 1);
            ExpectPair(nodes[n].at("potential"), d.Nodes[n].Potential);
        }

        // In DC the capacitor's voltage is one more unknown, with its row.
        const nlohmann::json& q = j.at("loop_equations");
        EXPECT_EQ(q.at("unknowns"),
                  ac ? nlohmann::json({"I_I", "I_II", "U_Jąz"})
                     : nlohmann::json({"I_I", "I_II", "U_Jąz", "U_C (element 7)"}));
        const nlohmann::json& A = q.at("matrix");
        const nlohmann::json& rhs = q.at("rhs");
        const nlohmann::json& x = q.at("solution");
        const std::size_t N = ac ? 3 : 4;
        ASSERT_EQ(A.size(), N);
        ASSERT_EQ(rhs.size(), N);
        ASSERT_EQ(x.size(), N);
        for (std::size_t i = 0; i < N; ++i) {
            ASSERT_EQ(A[i].size(), N);
            double re = 0, im = 0, scale = 0;
            for (std::size_t k = 0; k < N; ++k) {
                const double ar = A[i][k][0], ai = A[i][k][1], xr = x[k][0], xi = x[k][1];
                re += ar * xr - ai * xi;
                im += ar * xi + ai * xr;
                scale = std::max(scale, std::hypot(ar, ai) * std::hypot(xr, xi));
            }
            const double br = rhs[i][0], bi = rhs[i][1];
            EXPECT_LE(std::hypot(re - br, im - bi), 1e-12 * std::max(scale, std::hypot(br, bi)))
                << "row " << i;
        }
        // The 10 V source on loop I's right side; J = 0.3 A against its row.
        EXPECT_EQ(rhs[0][0].get<double>(), 10);
        EXPECT_EQ(rhs[2][0].get<double>(), 0.3);

        const nlohmann::json& bal = j.at("balance");
        ExpectPair(bal.at("delivered"), d.Balance.Delivered);
        ExpectPair(bal.at("received"), d.Balance.Received);
        EXPECT_LT(bal.at("residual").get<double>(), 1e-12);
        EXPECT_GT(bal.at("delivered")[0].get<double>(), 0);
    }
}

// Every number on the command line is read by one rule (the C form, blanks around it ignored, no
// hexadecimal), whatever the option, and every refusal, CLI11's own included, is said in the
// chosen language.
TEST_F(CliSolveTest, EveryOptionByOneRuleAndEveryRefusalInTheLanguage) {
    const std::string file = Save(Sample(314), "rule.uel");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string pl, en;  // the start of the message on stderr
    };
    std::vector<Case> cases = {
        {{"solve", file, "--omega", " 50 "}, 0, "", ""},
        {{"sweep", file, "--from", " 1", "--to", "10\t", "--points", " 3 ", "--branches", "1, 2"},
         0,
         "",
         ""},
        {{"solve", file, "--omega", "0x10"},
         1,
         "Nieprawidłowa pulsacja: '0x10'.",
         "Invalid angular frequency: '0x10'."},
        {{"sweep", file, "--from", "0x10", "--to", "100"},
         1,
         "Nieprawidłowa pulsacja --from: '0x10'.",
         "Invalid angular frequency --from: '0x10'."},
        {{"solve", file, "--omega", ""}, 1, "Nieprawidłowa pulsacja: ''.", ""},
        {{"solve", file, "--omega", "1e4000"},
         1,
         "Pulsacja '1e4000' wykracza poza liczby, które można zapisać",
         "The angular frequency '1e4000' is beyond the numbers"},
        {{"spice", file, "--omega", "1e4000"},
         1,
         "Pulsacja '1e4000' wykracza poza liczby, które można zapisać",
         "The angular frequency '1e4000' is beyond the numbers"},
        {{"sweep", file, "--from", "1", "--to", "10", "--points", ""},
         1,
         "Nieprawidłowa liczba punktów --points: ''",
         "Invalid number of points --points: ''"},
        {{"sweep", file, "--from", "1", "--to", "10", "--points", "0x10"},
         1,
         "Nieprawidłowa liczba punktów --points: '0x10'",
         ""},
        {{"sweep", file, "--from", "1", "--to", "10", "--points", "1e3"},
         1,
         "Nieprawidłowa liczba punktów --points: '1e3'",
         ""},
        {{"sweep", file, "--from", "1", "--to", "10", "--points", "1"},
         1,
         "Liczba punktów charakterystyki musi wynosić od 2 do 100000.",
         "The number of points of a frequency response must be between 2 and 100000."},
        {{"solve", file, "--bogus"},
         1,
         "Nieoczekiwane argumenty: --bogus.\nOpis poleceń i opcji: --help.\n",
         "Arguments that were not expected: --bogus.\nRun with --help for more information.\n"},
        {{"solve"}, 1, "Brak wymaganego argumentu: file.", "A required argument is missing: file."},
        {{}, 1, "Podaj polecenie: dump, solve", "Give a command: dump, solve"},
        {{"sweep", file, "--from", "1"}, 1, "Brak wymaganego argumentu: --to.", ""},
        {{"loops", file, "--write", "x.uel"},
         1,
         "Opcja --write wymaga opcji --suggest.",
         "The option --write needs the option --suggest."},
        {{"solve", file, "--omega"},
         1,
         "Opcja --omega ma złą liczbę wartości",
         "The option --omega"},
        {{"solve", file, "--details=abc"},
         1,
         "Nieprawidłowa wartość opcji --details: 'abc'.",
         "Invalid value of the option --details: 'abc'."},
        {{"spice", file, "--out", ""}, 1, "Nie podano nazwy pliku", ""},
        {{"loops", file, "--suggest", "--write", ""}, 1, "Nie podano nazwy pliku", ""},
    };
#ifdef AMPERNIK_HAS_REPORT
    cases.push_back({{"report", file, "--sweep", " 1 : 10", "--branches", "1", "--out", "x.xyz"},
                     1,
                     "Plik wynikowy musi mieć rozszerzenie",
                     "The output file must end in"});
#endif
    for (const Case& c : cases) {
        for (const char* lang : {"pl", "en"}) {
            std::string line;
            for (const std::string& a : c.args) line += " '" + a + "'";
            SCOPED_TRACE(std::string("--lang ") + lang + line);
            std::vector<std::string> args = {"--lang", lang};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const ProcessResult r = RunProcess(AMPERNIK_CLI_PATH, args);
            EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
            const std::string& start = std::string(lang) == "pl" ? c.pl : c.en;
            if (c.exitCode == 0) {
                EXPECT_EQ(r.err, "");
                continue;
            }
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
            if (std::string(lang) != "pl") continue;
            for (const char* english : {"required", "expected", "excludes", "convert", "Run "})
                EXPECT_EQ(r.err.find(english), std::string::npos) << r.err;
        }
    }
}

TEST_F(CliSolveTest, DcAndOmegaExcludeEachOther) {
    const ProcessResult r = Solve({Save(Sample(0), "x.uel"), "--dc", "--omega", "5"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "Opcji --dc i --omega nie można podać razem.\nOpis poleceń i opcji: --help.\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace

namespace {

// The language: --lang before or after the subcommand, else the locale's when it is English;
// a language the program does not have is refused.
TEST_F(CliSolveTest, MessagesInTheChosenLanguage) {
    const std::string file = Save(Sample(0), "lang.uel");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        std::string err;
    } cases[] = {
        {"default", {"solve", file, "--omega", "abc"}, {}, "Nieprawidłowa pulsacja: 'abc'.\n"},
        {"option first",
         {"--lang", "en", "solve", file, "--omega", "abc"},
         {},
         "Invalid angular frequency: 'abc'.\n"},
        {"option last",
         {"solve", file, "--omega", "abc", "--lang=en"},
         {},
         "Invalid angular frequency: 'abc'.\n"},
        {"English locale",
         {"solve", file, "--omega", "0"},
         {{"LANG", "en_GB.UTF-8"}},
         "An angular frequency of 0 means DC analysis: use --dc.\n"},
        {"LC_ALL over LANG",
         {"solve", file, "--omega", "0"},
         {{"LANG", "en_GB.UTF-8"}, {"LC_ALL", "pl_PL.UTF-8"}},
         "Pulsacja 0 oznacza analizę DC: użyj --dc.\n"},
        {"LANGUAGE first",
         {"solve", file, "--omega", "0"},
         {{"LANG", "pl_PL.UTF-8"}, {"LANGUAGE", "en_GB:en"}},
         "An angular frequency of 0 means DC analysis: use --dc.\n"},
        {"option over the locale",
         {"solve", file, "--omega", "0", "--lang", "pl"},
         {{"LANG", "en_US.UTF-8"}},
         "Pulsacja 0 oznacza analizę DC: użyj --dc.\n"},
        {"another language", {"--lang", "de", "solve", file}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessOptions o;
        o.env = c.env;
        const ProcessResult r = RunProcess(AMPERNIK_CLI_PATH, c.args, o);
        EXPECT_EQ(r.exitCode, 1);
        if (c.err.empty())
            EXPECT_NE(r.err.find("Nieznany język 'de'"), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, c.err);
    }
    // The same results whatever the language; only the warnings' texts are in it.
    const ProcessResult pl = Solve({file});
    const ProcessResult en = Solve({file, "--lang", "en"});
    ASSERT_EQ(pl.exitCode, 0) << pl.err;
    nlohmann::json jpl = nlohmann::json::parse(pl.out), jen = nlohmann::json::parse(en.out);
    ASSERT_EQ(jen.at("warnings").size(), 1u);
    EXPECT_EQ(
        jen["warnings"][0].at("text"),
        "The DC analysis dropped the imaginary part of the value of E1 and used its real part.");
    jpl.erase("warnings");
    jen.erase("warnings");
    EXPECT_EQ(jpl, jen);
}

}  // namespace
