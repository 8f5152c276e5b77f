// ampernik-cli solve: the JSON it prints for circuit files, and how it fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "analysis/ObwodyU.h"
#include "model/CircuitFile.h"
#include "platform/Errors.h"
#include "support/CircuitBuilder.h"

#ifdef AMPERNIK_CLI_PATH

namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CliSolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the template has to be a writable array and
        // not a pointer to a literal. Each test gets a folder of its own, so equal file names in
        // different tests do not meet.
        char tmpl[] = "/tmp/ampernik-cli-solve-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Returns the path as a string, ready to go into an argument list. Saving again under a used
    // name replaces the file, which the mode test relies on when it writes sample.uel once per
    // case.
    std::string Save(const TUklad& u, const std::string& name) {
        const fs::path p = dir_ / name;
        SaveCircuit(u, p.string());
        return p.string();
    }

    CliRun Solve(const std::string& args) {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        const std::string cmd = std::string("'") + AMPERNIK_CLI_PATH + "' solve " + args + " > '" +
                                out.string() + "' 2> '" + err.string() + "'";
        const int rc = std::system(cmd.c_str());
        CliRun r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    fs::path dir_;
};

// A 10 V source and a current source with 3 Ω and an RL branch around two meshes.
TUklad Sample(Extended omega) {
    // The order of the calls below fixes the element list: E, R, R, L, R, J, C at indexes 0 to 6.
    // Tests reach into it by index with unchecked static_casts (0 is the voltage source, 5 the
    // current source, 6 the capacitor), so inserting or moving an element here means changing
    // those casts, the "element" numbers in messages and the string of kinds.
    CircuitBuilder b;
    const int32_t a = b.Node(0, 0), p = b.Node(96, 0), q = b.Node(96, 96);
    const int32_t g0 = b.Branch({a, p}), g1 = b.Branch({p, q}), g2 = b.Branch({q, a}),
                  g3 = b.Branch({p, b.Bend(192, 0), b.Bend(192, 96), q});
    b.Source(g0, {10, 1}, "1");
    b.Resistor(g0, 3);
    b.Resistor(g1, 7);
    b.Inductor(g1, 0.02L);
    b.Resistor(g2, 1.5L);
    // The hex escape ends at z, which is no hex digit, so the name is two bytes. The JSON is
    // expected to hold it as UTF-8, so this name also tests the conversion of text on output.
    b.CurrentSource(g3, {0.3L, 0}, "\xB9z", -1);  // "ąz" in Windows-1250
    b.Capacitor(g2, 1e-3L);
    // Three nodes and four branches need 4 - 3 + 1 = 2 independent loops, the "2 z 2 potrzebnych"
    // of the error messages. Only the second loop holds g3, so losing or spoiling it leaves branch
    // 4 uncovered.
    b.Loop({g0, g1, g2});
    b.Loop({g1, g3});
    b.Pulsacja(omega);
    return b.Take();
}

// A complex number is printed as [re, im]. The comparison is exact: the Extended value is narrowed
// to double and must equal what the parser reads, so any rounding of the printed text shows up. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectPair(const nlohmann::json& j, const TComplex& z) {
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].get<double>(), static_cast<double>(z.re));
    EXPECT_EQ(j[1].get<double>(), static_cast<double>(z.im));
}

void ExpectResults(const nlohmann::json& j, const TUklad& solved, bool ac) {
    ASSERT_EQ(j.at("branches").size(), solved.Galezie.size());
    for (std::size_t b = 0; b < solved.Galezie.size(); ++b) {
        const nlohmann::json& br = j["branches"][b];
        ExpectPair(br.at("current"), solved.Prady[b]);
        ExpectPair(br.at("voltage"), solved.Napiecia[b]);
        EXPECT_EQ(br.contains("impedance"), ac);
        if (ac) ExpectPair(br["impedance"], solved.Impedancje[b]);
    }
    const nlohmann::json& js = j.at("current_sources");
    ASSERT_EQ(js.size(), 1u);
    EXPECT_EQ(js[0].at("element"), 5);
    EXPECT_EQ(js[0].at("nazwa"), "ąz");
    ExpectPair(js[0].at("voltage"), static_cast<const TZrodloPr&>(*solved.Elementy[5]).Napiecie);
}

TEST_F(CliSolveTest, ModesFollowTheFileOrTheOptions) {
    struct Case {
        const char* name;
        Extended stored;
        std::string options;
        bool ac;
        Extended omega;
    } cases[] = {
        {"stored 0: DC", 0, "", false, 0},
        {"stored omega: AC", 314, "", true, 314},
        {"--dc over a stored omega", 314, "--dc", false, 0},
        {"--omega over a stored 0", 0, "--omega 1000.5", true, 1000.5L},
        {"--omega over a stored omega", 314, "--omega 50", true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Save(Sample(c.stored), "sample.uel");
        const CliRun r = Solve("'" + file + "' " + c.options);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const nlohmann::json j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j.at("mode"), c.ac ? "ac" : "dc");
        EXPECT_EQ(j.at("omega").get<double>(), static_cast<double>(c.omega));
        TUklad expected = Sample(c.omega);
        ClearFpuErrors();
        c.ac ? SolveAC(expected) : SolveDC(expected);
        ExpectResults(j, expected, c.ac);
    }
}

TEST_F(CliSolveTest, NumbersCarrySeventeenSignificantDigits) {
    const CliRun r = Solve("'" + Save(Sample(0), "dc.uel") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The first branch current is no short binary fraction: all 17 digits are printed.
    const std::regex current(R"("current": \[(-?)([0-9.]+)(e[-+][0-9]+)?,)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, current)) << r.out;
    std::string digits = m[2].str();
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    digits.erase(0, digits.find_first_not_of('0'));
    EXPECT_EQ(digits.size(), 17u) << m[0];
}

TEST_F(CliSolveTest, AnalysisErrorsGoToStderr) {
    TUklad zeroC = Sample(100);
    static_cast<TKondensator&>(*zeroC.Elementy[6]).Wartosc = 0;
    TUklad dangling = Sample(0);
    dangling.Oczka.push_back({0, 7});
    TUklad noLoops = Sample(0);
    noLoops.Oczka.clear();
    struct Case {
        const char* name;
        std::string args;
        std::string err;  // empty: any message
    } cases[] = {
        {"capacitor of 0 F", "'" + Save(zeroC, "c0.uel") + "'",
         "Floating point division by zero\n"},
        {"loop past the last branch", "'" + Save(dangling, "loop.uel") + "'",
         "Oczko 3 odwołuje się do nieistniejącej gałęzi 8.\n"},
        {"no loops", "'" + Save(noLoops, "none.uel") + "'", ""},
        {"missing file", "'" + (dir_ / "missing.uel").string() + "'", ""},
        {"omega not a number", "'" + Save(Sample(0), "w.uel") + "' --omega abc", ""},
        {"omega 0", "'" + Save(Sample(0), "w0.uel") + "' --omega 0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = Solve(c.args);
        EXPECT_EQ(r.status, 1);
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
    const CliRun r = Solve("'" + cut + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, readerText + "\n");
}

TEST_F(CliSolveTest, DcAndOmegaExcludeEachOther) {
    const CliRun r = Solve("'" + Save(Sample(0), "x.uel") + "' --dc --omega 5");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
}

}  // namespace

#endif
