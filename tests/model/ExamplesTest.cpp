// The bundled examples (and the benchmark circuit) are built here in code and compared byte for
// byte with examples/*.uel and bench/data/*.uel.
// AMPERNIK_WRITE_EXAMPLES=1 writes them anew instead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "model/CircuitFile.h"
#include "support/CircuitBuilder.h"

namespace {
// E and R1 on the left, R2 in the middle, J on the right: two loops over three branches.
TUklad DzielnikDc() {
    CircuitBuilder b;
    const int32_t top = b.Node(288, 48), bottom = b.Node(288, 288);
    const int32_t left = b.Branch({bottom, b.Bend(96, 288), b.Bend(96, 48), top});
    const int32_t middle = b.Branch({top, bottom});
    const int32_t right = b.Branch({top, b.Bend(432, 48), b.Bend(432, 288), bottom});
    b.Source(left, Cmplx(12, 0), "1", 1, ElementPlace::OnSegment(2));
    b.Resistor(left, 100, "1", ElementPlace::OnSegment(3));
    b.Resistor(middle, 200, "2");
    b.CurrentSource(right, Cmplx(0.01L, 0), "1", 1, ElementPlace::OnSegment(2));
    b.Loop({left, middle});
    b.Loop({middle, right});
    return b.Take();
}

// A 10 V source feeding R, L and C in series at 314 rad/s (close to resonance: 31.4 ohm
// against 31.8 ohm).
TUklad RlcAc() {
    CircuitBuilder b;
    b.Pulsacja(314);
    const int32_t top = b.Node(96, 48), bottom = b.Node(96, 288);
    const int32_t source = b.Branch({bottom, top});
    const int32_t load =
        b.Branch({top, b.Bend(240, 48), b.Bend(384, 48), b.Bend(384, 288), bottom});
    b.Source(source, Cmplx(10, 0), "1");
    b.Resistor(load, 10, "1", ElementPlace::OnSegment(1));
    b.Inductor(load, 0.1L, "1", ElementPlace::OnSegment(2));
    b.Capacitor(load, 100e-6L, "1", ElementPlace::OnSegment(3));
    b.Loop({source, load});
    return b.Take();
}

// A bridge: arms A-B (with the source), A-C, B-D, C-D and the diagonal B-C; two loops.
TUklad Mostek() {
    CircuitBuilder b;
    const int32_t a = b.Node(240, 48), bl = b.Node(96, 192), c = b.Node(384, 192);
    const int32_t d = b.Node(240, 336);
    const int32_t ab = b.Branch({a, b.Bend(96, 48), bl});
    const int32_t ac = b.Branch({a, b.Bend(384, 48), c});
    const int32_t bd = b.Branch({bl, b.Bend(96, 336), d});
    const int32_t cd = b.Branch({c, b.Bend(384, 336), d});
    const int32_t bc = b.Branch({bl, c});
    b.Source(ab, Cmplx(10, 0), "1", 1, ElementPlace::OnSegment(1));
    b.Resistor(ab, 10, "1", ElementPlace::OnSegment(2));
    b.Resistor(ac, 20, "2", ElementPlace::OnSegment(2));
    b.Resistor(bd, 30, "3", ElementPlace::OnSegment(1));
    b.Resistor(cd, 40, "4", ElementPlace::OnSegment(1));
    b.Resistor(bc, 50, "5");
    b.Loop({ab, ac, bc});
    b.Loop({bd, cd, bc});
    return b.Take();
}

// A ladder of five loops for the whole-process comparison with ngspice in bench/: E with its
// internal resistance on the left, then five rungs, each a top, a vertical and a bottom resistor.
TUklad PiecOczek() {
    CircuitBuilder b;
    int32_t top = b.Node(0, 0), bottom = b.Node(0, 144);
    int32_t left = b.Branch({top, bottom});
    b.Source(left, Cmplx(12, 0), "1");
    b.Resistor(left, 1, "0");
    for (int32_t k = 1; k <= 5; ++k) {
        const int32_t t = b.Node(96 * k, 0), d = b.Node(96 * k, 144);
        const int32_t gt = b.Branch({top, t}), gv = b.Branch({t, d}), gb = b.Branch({d, bottom});
        b.Resistor(gt, 10 * k, std::to_string(3 * k - 2));
        b.Resistor(gv, 100 * k, std::to_string(3 * k - 1));
        b.Resistor(gb, k, std::to_string(3 * k));
        b.Loop({left, gt, gv, gb});
        left = gv;
        top = t;
        bottom = d;
    }
    return b.Take();
}

struct Example {
    const char* file;
    TUklad (*build)();
};
const Example kExamples[] = {
    {"examples/dzielnik_dc.uel", &DzielnikDc},
    {"examples/rlc_ac.uel", &RlcAc},
    {"examples/mostek.uel", &Mostek},
    {"bench/data/piec_oczek.uel", &PiecOczek},
};

std::string PathOf(const char* file) {
    return std::string(AMPERNIK_SOURCE_DIR) + "/" + file;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The loops are closed paths (every node they touch is met by exactly two of their branches)
// and form a complete independent set (rank = branches - nodes + 1).
void ExpectSoundCircuit(const TUklad& u) {
    for (const TPkt& p : u.Punkty) {
        EXPECT_EQ(p.X % 48, 0);
        EXPECT_EQ(p.Y % 48, 0);
        EXPECT_TRUE(p.X >= 0 && p.X <= 480 && p.Y >= 0 && p.Y <= 336);
    }
    std::map<int32_t, int> owners;
    for (const TGalaz& g : u.Galezie) {
        ASSERT_GE(g.Punkty.size(), 2u);
        EXPECT_EQ(u.Punkty[g.Punkty.front()].Wezel, 1);
        EXPECT_EQ(u.Punkty[g.Punkty.back()].Wezel, 1);
        for (size_t i = 1; i + 1 < g.Punkty.size(); ++i) EXPECT_EQ(u.Punkty[g.Punkty[i]].Wezel, 0);
        for (int32_t e : g.Elementy) {
            ++owners[e];
            // The element sits on one of the branch's segments, turned like it.
            const TElement& el = *u.Elementy[e];
            bool onSegment = false;
            for (size_t s = 1; s < g.Punkty.size(); ++s) {
                const TPkt& p0 = u.Punkty[g.Punkty[s - 1]];
                const TPkt& p1 = u.Punkty[g.Punkty[s]];
                const bool between = std::min(p0.X, p1.X) <= el.X && el.X <= std::max(p0.X, p1.X) &&
                                     std::min(p0.Y, p1.Y) <= el.Y && el.Y <= std::max(p0.Y, p1.Y);
                if (between && SegmentAngle(p0.X, p0.Y, p1.X, p1.Y) == el.Kat) onSegment = true;
            }
            EXPECT_TRUE(onSegment) << "element " << e + 1;
        }
    }
    EXPECT_EQ(owners.size(), u.Elementy.size());
    for (const auto& [e, n] : owners) EXPECT_EQ(n, 1) << "element " << e + 1;

    std::set<int32_t> nodes;
    for (size_t i = 0; i < u.Punkty.size(); ++i)
        if (u.Punkty[i].Wezel) nodes.insert(static_cast<int32_t>(i));
    std::vector<std::vector<double>> rows;
    for (const TWsk& loop : u.Oczka) {
        std::map<int32_t, int> degree;
        std::vector<double> row(u.Galezie.size(), 0);
        for (int32_t g : loop) {
            ASSERT_LT(g, static_cast<int32_t>(u.Galezie.size()));
            ++degree[u.Galezie[g].Punkty.front()];
            ++degree[u.Galezie[g].Punkty.back()];
            row[g] = 1;
        }
        for (const auto& [p, n] : degree) EXPECT_EQ(n, 2) << "point " << p;
        rows.push_back(row);
    }
    // Rank by elimination.
    size_t rank = 0;
    for (size_t col = 0; col < u.Galezie.size() && rank < rows.size(); ++col) {
        size_t pivot = rank;
        while (pivot < rows.size() && std::fabs(rows[pivot][col]) < 1e-9) ++pivot;
        if (pivot == rows.size()) continue;
        std::swap(rows[rank], rows[pivot]);
        for (size_t r = 0; r < rows.size(); ++r)
            if (r != rank) {
                const double f = rows[r][col] / rows[rank][col];
                for (size_t k = 0; k < rows[r].size(); ++k) rows[r][k] -= f * rows[rank][k];
            }
        ++rank;
    }
    EXPECT_EQ(rank, u.Oczka.size());
    EXPECT_EQ(u.Oczka.size(), u.Galezie.size() - nodes.size() + 1);
}
}  // namespace

TEST(Examples, MatchTheCircuitsBuiltInCode) {
    const char* write = std::getenv("AMPERNIK_WRITE_EXAMPLES");
    const bool regenerate = write && std::string(write) == "1";
    for (const Example& ex : kExamples) {
        SCOPED_TRACE(ex.file);
        const TUklad u = ex.build();
        ExpectSoundCircuit(u);
        if (regenerate) SaveCircuit(u, PathOf(ex.file));
        EXPECT_EQ(ReadAll(PathOf(ex.file)), SaveCircuitToBytes(u));
        ExpectSoundCircuit(LoadCircuit(PathOf(ex.file)));
    }
}
