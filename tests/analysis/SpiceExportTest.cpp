// The SPICE export against ngspice: on random circuits the exported netlist, run as it is by
// `ngspice -b`, must give the program's own branch currents. Also the netlist's naming and the
// command-line subcommand. ngspice missing is a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/LoopEquations.h"
#include "analysis/SpiceExport.h"
#include "model/CircuitFile.h"
#include "platform/Errors.h"
#include "support/CircuitBuilder.h"
#include "support/DcSteadyState.h"
#include "support/RunProcess.h"
#include "support/Solved.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/ampernik-spice-XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (d) path = d;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// ngspice from PATH (the process runner takes a path).
std::string NgspicePath() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin");
    std::string d;
    while (std::getline(dirs, d, ':'))
        if (!d.empty() && fs::exists(fs::path(d) / "ngspice"))
            return (fs::path(d) / "ngspice").string();
    return "ngspice";
}

// Runs the netlist through ngspice and reads back i(vb<k>) of every branch: "re" in DC,
// "re,im" in AC.
std::vector<TComplex> NgspiceBranchCurrents(const std::string& netlist, std::size_t branches) {
    TempDir dir;
    EXPECT_FALSE(dir.path.empty());
    const fs::path cir = dir.path / "x.cir";
    std::ofstream(cir) << netlist;
    const ProcessResult r = RunProcess(NgspicePath(), {"-b", cir.string()});
    EXPECT_EQ(r.exitCode, 0) << "ngspice failed (is it installed?):\n" << r.out << r.err;
    std::map<std::string, TComplex> got;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find(" = ");
        if (eq == std::string::npos || line.rfind("i(vb", 0) != 0) continue;
        const std::string value = line.substr(eq + 3);
        TComplex z{0, 0};
        const auto comma = value.find(',');
        z.re = std::stold(value.substr(0, comma));
        if (comma != std::string::npos) z.im = std::stold(value.substr(comma + 1));
        got[line.substr(0, eq)] = z;
    }
    std::vector<TComplex> out;
    for (std::size_t b = 0; b < branches; ++b) {
        const std::string key = "i(vb" + std::to_string(b + 1) + ")";
        EXPECT_TRUE(got.count(key)) << key << " missing in:\n" << r.out << r.err;
        out.push_back(got.count(key) ? got[key] : TComplex{0, 0});
    }
    return out;
}

// Relative 1e-8; a current that is 0 in theory (ngspice gives some 1e-16) is held to 1e-12 of
// the circuit's largest current.
void ExpectSameCurrents(const std::vector<TComplex>& ours, const std::vector<TComplex>& spice) {
    ASSERT_EQ(ours.size(), spice.size());
    long double scale = 0;
    for (const TComplex& z : ours) scale = std::max(scale, std::hypot(z.re, z.im));
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const long double a = std::hypot(ours[i].re, ours[i].im);
        const long double b = std::hypot(spice[i].re, spice[i].im);
        const long double diff = std::hypot(ours[i].re - spice[i].re, ours[i].im - spice[i].im);
        EXPECT_LE(diff, 1e-8L * std::max(a, b) + 1e-12L * scale)
            << "branch " << i + 1 << ": ours (" << static_cast<double>(ours[i].re) << ", "
            << static_cast<double>(ours[i].im) << "), ngspice (" << static_cast<double>(spice[i].re)
            << ", " << static_cast<double>(spice[i].im) << ")";
    }
}

// A random circuit of one or two separate parts: each part is a random tree of nodes plus
// chords; every branch has a resistor (no loop of ideal sources or shorts), chords may also
// carry current sources (so no cut set is made of current sources alone); inductors,
// capacitors and voltage sources anywhere, directions and branch orientations random. Loops
// are the chords' fundamental loops. Names repeat and use letters SPICE lacks.
TUklad RandomCircuit(std::mt19937& rng, Extended omega) {
    CircuitBuilder b;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto value = [&](double lo, double hi) {
        return static_cast<Extended>(std::uniform_real_distribution<double>(lo, hi)(rng));
    };
    const char* names[] = {"1", "2", "1", "x y", "ąę", ""};
    auto name = [&] { return std::string(names[pick(0, 5)]); };
    const int parts = pick(1, 2);
    int nodeCount = 0;
    for (int part = 0; part < parts; ++part) {
        const int n = pick(2, 6);
        std::vector<int32_t> node;
        for (int i = 0; i < n; ++i, ++nodeCount)
            node.push_back(b.Node(48 * (nodeCount % 10), 48 * (nodeCount / 10)));
        // Tree edge i connects node i to an earlier one; chords join random pairs.
        std::vector<std::pair<int, int>> edges;
        std::vector<std::vector<int>> path(n);  // tree branches from node i up to node 0
        std::vector<int> parent(n, -1), up(n, -1);
        for (int i = 1; i < n; ++i) {
            parent[i] = pick(0, i - 1);
            edges.push_back({i, parent[i]});
        }
        const int chords = pick(1, 3);
        for (int c = 0; c < chords; ++c) {
            const int x = pick(0, n - 1);
            int y = pick(0, n - 1);
            if (y == x) y = (x + 1) % n;
            edges.push_back({x, y});
        }
        std::vector<int32_t> branchOf(edges.size());
        for (std::size_t k = 0; k < edges.size(); ++k) {
            auto [from, to] = edges[k];
            if (pick(0, 1)) std::swap(from, to);
            const bool chord = k + 1 >= static_cast<std::size_t>(n);
            const int32_t g = b.Branch({node[from], node[to]});
            branchOf[k] = g;
            if (k < static_cast<std::size_t>(n - 1)) up[edges[k].first] = g;
            b.Resistor(g, value(0.5, 50), name());
            if (pick(0, 2) == 0) b.Inductor(g, value(1e-3, 0.1), name());
            if (pick(0, 2) == 0) b.Capacitor(g, value(1e-5, 1e-3), name());
            if (pick(0, 1))
                b.Source(g, {value(-20, 20), value(-5, 5)}, name(), pick(0, 1) ? 1 : -1);
            if (chord && pick(0, 2) == 0)
                b.CurrentSource(g, {value(-2, 2), value(-1, 1)}, name(), pick(0, 1) ? 1 : -1);
        }
        // The fundamental loop of each chord: the chord and the tree paths of its two ends up
        // to their meeting point, ascending as the editor stores loops.
        auto ancestors = [&](int v) {
            std::vector<int> a{v};
            while (parent[v] >= 0) a.push_back(v = parent[v]);
            return a;
        };
        for (std::size_t k = n - 1; k < edges.size(); ++k) {
            const std::vector<int> ax = ancestors(edges[k].first), ay = ancestors(edges[k].second);
            TWsk loop{branchOf[k]};
            for (int v : ax) {
                if (std::find(ay.begin(), ay.end(), v) != ay.end()) break;
                loop.push_back(up[v]);
            }
            for (int v : ay) {
                if (std::find(ax.begin(), ax.end(), v) != ax.end()) break;
                loop.push_back(up[v]);
            }
            std::sort(loop.begin(), loop.end());
            b.Loop(loop);
        }
    }
    b.Pulsacja(omega);
    return b.Take();
}

TEST(SpiceExport, NgspiceGivesTheProgramsBranchCurrentsOnRandomCircuits) {
    std::mt19937 rng(20261221);
    int refused = 0;
    for (int round = 0; round < 24; ++round) {
        for (bool ac : {false, true}) {
            SCOPED_TRACE("circuit " + std::to_string(round) + (ac ? " AC" : " DC"));
            const Extended omega = ac ? 100 + 50 * round : 0;
            std::mt19937 copy = rng;
            TUklad u = RandomCircuit(copy, omega);
            ClearFpuErrors();
            // Without a DC steady state ngspice has no operating point either: the circuit is
            // compared with inductors in its capacitors' places.
            if (!ac && !HasDcSteadyState(u)) {
                EXPECT_THROW(Solved(u, false), ECircuitError);
                ++refused;
                for (auto& e : u.Elementy)
                    if (const TKondensator* c = ElementAs<TKondensator>(e.get())) {
                        auto l = std::make_unique<TCewka>();
                        l->Nazwa = c->Nazwa;
                        l->Wartosc = c->Wartosc;
                        e = std::move(l);
                    }
            }
            const std::string netlist = SpiceNetlist(u, TSpiceOptions{ac, omega, ""});
            ExpectSameCurrents(Solved(u, ac).BranchCurrents,
                               NgspiceBranchCurrents(netlist, u.Galezie.size()));
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << netlist;
                return;
            }
        }
        (void)RandomCircuit(rng, 0);  // the next round draws another circuit
    }
    EXPECT_LT(refused, 20);  // and the rest keep their capacitors
}

TEST(SpiceExport, NamesAreUniqueAndReactancesAreThemselvesInBothModes) {
    CircuitBuilder b;
    const int32_t n0 = b.Node(0, 0), n1 = b.Node(96, 0);
    const int32_t g = b.Branch({n0, n1});
    b.Resistor(g, 2, "1");
    b.Resistor(g, 3, "1");              // the same name twice
    b.Source(g, {5, 0}, "B1");          // would read VB1 with its letter
    b.Capacitor(g, 1e-3L, "\x9C\xE6");  // "ść": letters SPICE cannot take
    b.Inductor(b.Branch({n1, b.Bend(96, 96), b.Bend(0, 96), n0}), 1e-2L, "");
    b.Loop({0, 1});
    const TUklad u = b.Take();
    const std::string dc = SpiceNetlist(u, TSpiceOptions{false, 0, "t"});
    const std::string ac = SpiceNetlist(u, TSpiceOptions{true, 100, "t"});
    // The operating point opens a capacitor and shorts an inductor by itself.
    for (const char* line : {"\nR1 ", "\nR1_2 ", "\nVEB1 ", "\nVB1 ", "\nVB2 ", "\nC__ ", "\nL5 ",
                             "\n.control\n", "\nop\n", "print i(VB1) i(VB2)\n"})
        EXPECT_NE(dc.find(line), std::string::npos) << line << "\n" << dc;
    EXPECT_EQ(dc.find("\nVC"), std::string::npos) << dc;
    for (const char* line : {"\nC__ ", "\nL5 ", "\nac lin 1 15.915494309189534 "})
        EXPECT_NE(ac.find(line), std::string::npos) << line << "\n" << ac;
    EXPECT_EQ(dc.rfind("t\n", 0), 0u);
    EXPECT_THROW(SpiceNetlist(TUklad{}, TSpiceOptions{}), ECircuitError);
    EXPECT_THROW(SpiceNetlist(u, TSpiceOptions{true, 0, ""}), ECircuitError);
}

// A file name, element names or a title with line breaks and SPICE's own words in them: the
// netlist keeps them off lines of their own, so ngspice runs only the program's control block.
// The same text as a line of its own does run (the probe works).
TEST(SpiceExport, HostileNamesNeverBecomeLinesOfTheirOwn) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string payload = "\n.control\nshell touch PWNED\n.endc\n";
    CircuitBuilder b;
    const int32_t n0 = b.Node(0, 0), n1 = b.Node(96, 0);
    const int32_t g = b.Branch({n0, n1});
    b.Resistor(g, 2, "x" + payload + "\r*");
    b.Source(b.Branch({n1, b.Bend(96, 96), b.Bend(0, 96), n0}), {5, 0}, payload + "\t\x0b\x0c\x7f");
    b.Loop({0, 1});
    b.Pulsacja(100);
    const TUklad u = b.Take();
    const std::string file = (dir.path / ("evil" + payload + "* x.uel")).string();
    SaveCircuit(u, file);

    auto runs = [&](const std::string& netlist, bool probe = false) {
        const fs::path cir = dir.path / "run.cir";
        std::ofstream(cir, std::ios::binary) << netlist;
        ProcessOptions o;
        o.workDir = dir.path.string();
        const ProcessResult r = RunProcess(NgspicePath(), {"-b", cir.string()}, o);
        if (!probe) {
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        }
        const bool ran = fs::exists(dir.path / "PWNED");
        fs::remove(dir.path / "PWNED");
        return ran;
    };
    ASSERT_TRUE(runs("t" + payload + "V1 1 0 dc 1\nR1 1 0 1\n.end\n", true))
        << "the probe runs nothing";

    for (const char* mode : {"--dc", "--omega"}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> args{"spice", file, mode};
        if (std::string(mode) == "--omega") args.push_back("100");
        const ProcessResult r = RunProcess(AMPERNIK_CLI_PATH, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.rfind("Ampernik: evil?.control?shell touch PWNED?.endc?* x.uel\n", 0), 0u)
            << r.out;
        EXPECT_FALSE(runs(r.out)) << r.out;
        // Every line is one the program writes: the title, comments, devices, its control block.
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line);
        int controls = 0;
        while (std::getline(lines, line)) {
            SCOPED_TRACE(line);
            ASSERT_FALSE(line.empty());
            controls += line == ".control";
            const bool device = std::string("VRLCI").find(line[0]) != std::string::npos &&
                                line.find_first_not_of(
                                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                    "_ .+-") == std::string::npos;
            const bool own = line[0] == '*' || line == ".control" || line == ".endc" ||
                             line == ".end" || line == "set numdgt=17" || line == "op" ||
                             line == "quit" || line.rfind("ac lin 1 ", 0) == 0 ||
                             line.rfind("print i(VB1) i(VB2)", 0) == 0;
            EXPECT_TRUE(device || own);
            for (char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f);
        }
        EXPECT_EQ(controls, 1);
    }
    // A title given directly is one line too.
    const std::string titled = SpiceNetlist(u, TSpiceOptions{false, 0, "a" + payload});
    EXPECT_EQ(titled.rfind("a?.control?shell touch PWNED?.endc?\n", 0), 0u) << titled;
    EXPECT_FALSE(runs(titled));
    EXPECT_EQ(SpiceTitle("/some/dir/" + std::string("a\r\nb.uel")), "Ampernik: a??b.uel");
    EXPECT_EQ(SpiceTitle(""), "Ampernik");
}

// Numbers are in the C form whatever the locale: ngspice would read "0,1" as a model name.
TEST(SpiceExport, NetlistIsTheSameUnderEveryLocale) {
    CircuitBuilder b;
    const int32_t n0 = b.Node(0, 0), n1 = b.Node(96, 0);
    const int32_t g = b.Branch({n0, n1});
    b.Resistor(g, 2.5L, "1");
    b.Inductor(g, 0.1L, "1");
    b.Capacitor(g, 4.7e-6L, "1");
    b.Source(b.Branch({n1, b.Bend(96, 96), b.Bend(0, 96), n0}), {1.5L, -0.25L}, "1");
    b.Loop({0, 1});
    const TUklad u = b.Take();
    const std::string dc = SpiceNetlist(u, TSpiceOptions{false, 0, ""});
    const std::string ac = SpiceNetlist(u, TSpiceOptions{true, 314.5L, ""});
    EXPECT_NE(ac.find(" 2.5\n"), std::string::npos) << ac;
    EXPECT_NE(ac.find(" 0.1\n"), std::string::npos) << ac;
    const std::string before = std::setlocale(LC_ALL, nullptr);
    int tried = 0;
    for (const char* name : {"pl_PL.UTF-8", "en_US.UTF-8", "C"}) {
        if (!std::setlocale(LC_ALL, name)) continue;
        ++tried;
        SCOPED_TRACE(name);
        EXPECT_EQ(SpiceNetlist(u, TSpiceOptions{false, 0, ""}), dc);
        EXPECT_EQ(SpiceNetlist(u, TSpiceOptions{true, 314.5L, ""}), ac);
    }
    std::setlocale(LC_ALL, before.c_str());
    if (tried < 3) GTEST_SKIP() << "the Polish or English locale is not generated here";
}

TEST(SpiceExport, CommandLineWritesStandardOutputOrTheFile) {
    TempDir dir;
    const std::string example = AMPERNIK_SOURCE_DIR "/examples/rlc_ac.uel";
    const ProcessResult out = RunProcess(AMPERNIK_CLI_PATH, {"spice", example});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_NE(out.out.find("\nac lin 1 "), std::string::npos) << out.out;
    const ProcessResult dc = RunProcess(AMPERNIK_CLI_PATH, {"spice", example, "--dc"});
    EXPECT_NE(dc.out.find("\nop\n"), std::string::npos) << dc.out;

    const std::string file = (dir.path / "rlc.cir").string();
    const ProcessResult written =
        RunProcess(AMPERNIK_CLI_PATH, {"spice", example, "--omega", "500", "--out", file});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_TRUE(written.out.empty());
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ac lin 1 79.577471545947668 "), std::string::npos) << text;
    // Exactly the one file: no temporary left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1);

    // The netlist runs in ngspice as written and gives the program's currents.
    TUklad u = LoadCircuit(example);
    u.Pulsacja = 500;
    ExpectSameCurrents(Solved(u, true).BranchCurrents,
                       NgspiceBranchCurrents(text, u.Galezie.size()));

    const ProcessResult bad =
        RunProcess(AMPERNIK_CLI_PATH, {"spice", example, "--out", "/nonexistent/dir/x.cir"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(bad.err.empty());
}

}  // namespace
