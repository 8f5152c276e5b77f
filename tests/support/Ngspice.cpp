#include "support/Ngspice.h"

#include "support/CircuitBuilder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <sstream>

namespace ngspice {

namespace {

namespace fs = std::filesystem;

// Seventeen significant digits are enough to carry a double through text unchanged; extra
// precision of the long double is lost here.
std::string Num(long double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
    return buf;
}

std::string NodeName(int n) {
    return n == 0 ? "0" : "n" + std::to_string(n);
}

// Names of the nodes of branch b in order: its start node, one inner node after the current
// meter and after every element but the last, its end node.
std::vector<std::string> ChainNodes(const Net& net, std::size_t b) {
    // Branch 2 from node 0 to node 3 with two elements gives "0", "b2_0", "b2_1", "n3". The meter
    // sits between entries 0 and 1, and element k between entries k + 1 and k + 2. A branch
    // without elements has just its two ends, joined by the meter alone.
    const Br& br = net.branches[b];
    std::vector<std::string> names{NodeName(br.from)};
    if (!br.els.empty())
        for (std::size_t k = 0; k < br.els.size(); ++k)
            names.push_back("b" + std::to_string(b) + "_" + std::to_string(k));
    names.push_back(NodeName(br.to));
    return names;
}

// In AC the sources have no DC part: ngspice's operating point before the AC analysis fails
// (and its AC results come out as zeros) when a current source drives a DC value into a
// capacitor.
std::string SourceValues(const TComplex& v, bool ac) {
    if (!ac) return "dc " + Num(v.re);
    // Converts to magnitude and degrees, the form an ngspice AC source takes: 3 + 4i becomes 5 at
    // about 53.13 degrees.
    const double mag = std::hypot(static_cast<double>(v.re), static_cast<double>(v.im));
    const double phase = std::atan2(static_cast<double>(v.im), static_cast<double>(v.re)) * 180 /
                         3.14159265358979323846;
    return "dc 0 ac " + Num(mag) + " " + Num(phase);
}

// The netlist; the operating point takes a capacitor as an open branch and an inductor as a
// short, as the program's DC does.
std::string Netlist(const Net& net, bool ac, std::vector<std::string>& printed) {
    std::ostringstream s;
    s << "ampernik cross-check\n";
    std::vector<std::string> nodes;
    for (std::size_t b = 0; b < net.branches.size(); ++b) {
        const std::vector<std::string> x = ChainNodes(net, b);
        s << "vm" << b << " " << x[0] << " " << x[1] << " dc 0\n";
        for (std::size_t k = 0; k < net.branches[b].els.size(); ++k) {
            const El& e = net.branches[b].els[k];
            const std::string& in = x[k + 1];
            const std::string& out = x[k + 2];
            const std::string id = std::to_string(b) + "_" + std::to_string(k);
            switch (e.kind) {
                case TElementKind::Rezystor:
                    s << "r" << id << " " << in << " " << out << " " << Num(e.value.re) << "\n";
                    break;
                case TElementKind::Cewka:
                    s << "l" << id << " " << in << " " << out << " " << Num(e.value.re) << "\n";
                    break;
                case TElementKind::Kondensator:
                    s << "c" << id << " " << in << " " << out << " " << Num(e.value.re) << "\n";
                    break;
                case TElementKind::Zrodlo:  // along the branch: the out terminal is positive
                    s << "ve" << id << " " << (e.d > 0 ? out : in) << " " << (e.d > 0 ? in : out)
                      << " " << SourceValues(e.value, ac) << "\n";
                    break;
                case TElementKind::ZrodloPr:  // current flows from n+ through the source to n-
                    s << "ij" << id << " " << (e.d > 0 ? in : out) << " " << (e.d > 0 ? out : in)
                      << " " << SourceValues(e.value, ac) << "\n";
                    break;
            }
        }
        for (std::size_t k = 1; k + 1 < x.size(); ++k) nodes.push_back(x[k]);
    }
    for (int n = 1; n < net.nodes; ++n) nodes.push_back(NodeName(n));
    for (std::size_t b = 0; b < net.branches.size(); ++b) nodes.push_back("#i" + std::to_string(b));
    s << ".control\nset numdgt=17\n";
    if (ac) {
        const long double f = net.omega / (2 * 3.141592653589793238462643383279502884L);
        s << "ac lin 1 " << Num(f) << " " << Num(f) << "\n";
    } else {
        s << "op\n";
    }
    printed.clear();
    for (const std::string& n : nodes) {
        const std::string v = n.rfind("#i", 0) == 0 ? "i(vm" + n.substr(2) + ")" : "v(" + n + ")";
        if (ac) {
            printed.push_back("real(" + v + ")");
            printed.push_back("imag(" + v + ")");
        } else {
            printed.push_back(v);
        }
    }
    for (const std::string& p : printed) s << "print " << p << "\n";
    s << "quit\n.endc\n.end\n";
    return s.str();
}

// Runs ngspice in batch mode on the netlist and returns "name = value" pairs of its output.
std::map<std::string, double> RunNgspice(const std::string& netlist, const std::string& tag) {
    // An array rather than a pointer to a literal, because mkdtemp writes the chosen name into it.
    char tmpl[] = "/tmp/ampernik-ngspice-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    EXPECT_NE(dir, nullptr);
    std::map<std::string, double> values;
    if (!dir) return values;
    const fs::path cir = fs::path(dir) / (tag + ".cir");
    const fs::path out = fs::path(dir) / (tag + ".out");
    // The temporary stream closes at the end of this statement, so the netlist is completely on
    // disk before ngspice starts.
    std::ofstream(cir) << netlist;
    const std::string cmd = "ngspice -b '" + cir.string() + "' > '" + out.string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    std::string line;
    std::string all;
    while (std::getline(in, line)) {
        all += line + "\n";
        // The text before the separator becomes the key, so a line "v(n1) = 1.25e+00" stores 1.25
        // under "v(n1)". Lines without a separator or without a number after it are skipped, and a
        // repeated name keeps its last value.
        const auto eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        try {
            values[line.substr(0, eq)] = std::stod(line.substr(eq + 3));
        } catch (const std::exception&) {
        }
    }
    // Checked only after reading, so that the failure message can include everything ngspice
    // printed, its error output included.
    EXPECT_EQ(rc, 0) << "ngspice failed (is it installed?):\n" << all;
    fs::remove_all(dir);
    return values;
}

}  // namespace

namespace {

// Fundamental loops of a breadth-first spanning tree from node 0, each listed in ascending
// branch order as the editor stores them.
TWskArray FundamentalLoops(const Net& net) {
    // A depth of -1 marks a node not reached yet. The net has to be connected, because the walk
    // below follows parent links that only reached nodes have.
    std::vector<int> parentBranch(net.nodes, -1), parent(net.nodes, -1), depth(net.nodes, -1);
    std::vector<bool> inTree(net.branches.size(), false);
    std::queue<int> todo;
    depth[0] = 0;
    todo.push(0);
    while (!todo.empty()) {
        const int v = todo.front();
        todo.pop();
        for (std::size_t b = 0; b < net.branches.size(); ++b) {
            const Br& br = net.branches[b];
            int w = -1;
            if (br.from == v) w = br.to;
            if (br.to == v) w = br.from;
            // Skips branches that don't touch v and those leading to a node already reached. A
            // parallel branch or one that returns to its own node therefore stays out of the tree
            // and closes a loop of its own.
            if (w < 0 || depth[w] >= 0) continue;
            depth[w] = depth[v] + 1;
            parent[w] = v;
            parentBranch[w] = static_cast<int>(b);
            inTree[b] = true;
            todo.push(w);
        }
    }
    TWskArray loops;
    for (std::size_t b = 0; b < net.branches.size(); ++b) {
        if (inTree[b]) continue;
        TWsk loop{static_cast<int32_t>(b)};
        int x = net.branches[b].from, y = net.branches[b].to;
        while (x != y) {
            // The deeper end climbs until both meet at their common ancestor. With branches 0:
            // 0-1, 1: 0-2 and 2: 1-2, branch 2 is outside the tree; the walk adds 0, then 1, and
            // sorting gives the loop 0, 1, 2.
            if (depth[x] >= depth[y]) {
                loop.push_back(parentBranch[x]);
                x = parent[x];
            } else {
                loop.push_back(parentBranch[y]);
                y = parent[y];
            }
        }
        std::sort(loop.begin(), loop.end());
        loops.push_back(loop);
    }
    return loops;
}

}  // namespace

// The loops name branches by their position in net.branches, so the branches are added in exactly
// that order and before any loop.
TUklad Build(const Net& net) {
    CircuitBuilder b;
    std::vector<int32_t> node;
    for (int i = 0; i < net.nodes; ++i) node.push_back(b.Node(48 * (i % 8), 48 * (i / 8)));
    for (const Br& br : net.branches) {
        const int32_t g = b.Branch({node[br.from], node[br.to]});
        for (const El& e : br.els) b.Element(g, e.kind, e.value, "x", e.d);
    }
    for (const TWsk& l : FundamentalLoops(net)) b.Loop(l);
    b.Pulsacja(net.omega);
    return b.Take();
}

Reference FromNgspice(const Net& net, bool ac) {
    std::vector<std::string> printed;
    const std::string netlist = Netlist(net, ac, printed);
    const std::map<std::string, double> v = RunNgspice(netlist, ac ? "ac" : "dc");
    auto get = [&](const std::string& what) -> TComplex {
        auto one = [&](const std::string& key) {
            const auto it = v.find(key);
            if (it == v.end()) {
                ADD_FAILURE() << "ngspice printed no " << key << "\n" << netlist;
                return 0.0;
            }
            return it->second;
        };
        if (ac) return {one("real(" + what + ")"), one("imag(" + what + ")")};
        return {one(what), 0};
    };
    auto node = [&](const std::string& n) -> TComplex {
        return n == "0" ? TComplex{0, 0} : get("v(" + n + ")");
    };
    Reference r;
    for (std::size_t b = 0; b < net.branches.size(); ++b) {
        r.current.push_back(get("i(vm" + std::to_string(b) + ")"));
        const std::vector<std::string> x = ChainNodes(net, b);
        TComplex drop{0, 0};
        for (std::size_t k = 0; k < net.branches[b].els.size(); ++k) {
            const El& e = net.branches[b].els[k];
            const TComplex across = CSub(node(x[k + 1]), node(x[k + 2]));
            r.element.push_back(across);
            if (e.kind == TElementKind::Rezystor || e.kind == TElementKind::Cewka ||
                e.kind == TElementKind::Kondensator)
                drop = CAdd(drop, across);
            // The source's voltage: the end it drives its current towards, minus the other.
            if (e.kind == TElementKind::ZrodloPr)
                r.source.push_back(e.d > 0 ? CSub(TComplex{0, 0}, across) : across);
            if (e.kind == TElementKind::Kondensator) r.capacitor.push_back(across);
        }
        r.voltage.push_back(drop);
    }
    for (int n = 0; n < net.nodes; ++n) r.node.push_back(node(NodeName(n)));
    return r;
}

void Compare(const char* what, const std::vector<TComplex>& ours,
             const std::vector<TComplex>& spice) {
    // Different lengths end the comparison here, which keeps the indexing below within both
    // vectors.
    ASSERT_EQ(ours.size(), spice.size()) << what;
    double scale = 0;
    for (const TComplex& z : ours)
        scale = std::max(scale, static_cast<double>(std::hypot(z.re, z.im)));
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const double a =
            std::hypot(static_cast<double>(ours[i].re), static_cast<double>(ours[i].im));
        const double b = std::hypot(spice[i].re, spice[i].im);
        const double diff =
            std::hypot(static_cast<double>(ours[i].re) - static_cast<double>(spice[i].re),
                       static_cast<double>(ours[i].im) - static_cast<double>(spice[i].im));
        // Relative 1e-8; a value that is 0 in theory is compared against the circuit's scale.
        const double tol = 1e-8 * std::max({a, b, 1e-6 * scale});
        // With a largest value of 10, a result of 2 may differ by 2e-8 and one that should be 0 by
        // 1e-13. If all of ours are 0, the scale is 0 too and only exact zeros from ngspice pass.
        EXPECT_LE(diff, tol) << what << " " << i << ": ours (" << static_cast<double>(ours[i].re)
                             << ", " << static_cast<double>(ours[i].im) << "), ngspice ("
                             << static_cast<double>(spice[i].re) << ", "
                             << static_cast<double>(spice[i].im) << ")";
    }
}

}  // namespace ngspice
