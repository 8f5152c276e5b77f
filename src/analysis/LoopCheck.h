#pragma once
// The loop assistant's checker: the user's loops against the circuit's graph, one by one and as
// a set. The graph's nodes are the end points of the branches with at least two points (bend
// points are not nodes); its edges are those branches.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Uklad.h"

// What is wrong with one loop of Oczka. Indices are 0-based; -1 where nothing was found.
struct TLoopInfo {
    bool Empty = false;            // lists no branch at all
    bool Stale = false;            // some entry names no existing branch ...
    int32_t StaleEntry = 0;        // ... the first such entry's value
    int32_t PointlessBranch = -1;  // first listed branch with fewer than two (existing) points
    int32_t DuplicateBranch = -1;  // first branch listed more than once
    bool Closed = false;           // the distinct listed branches form one closed path
    // Where the path breaks: a node that is touched by other than two branch ends of the loop
    // (point index into Punkty), -1 when closed or when the loop falls into separate closed parts.
    int32_t BreakNode = -1;
    int32_t BreakNodeEnds = 0;  // how many branch ends of the loop touch BreakNode
    bool Dependent = false;     // closed, but a linear combination of earlier loops
    std::string Problem;        // Polish text naming the loop; empty for a good loop

    bool Ok() const { return Problem.empty(); }
};

struct TLoopCheck {
    std::vector<TLoopInfo> Loops;         // one per entry of Oczka
    int32_t Needed = 0;                   // branches - nodes + connected parts
    int32_t Good = 0;                     // loops that are closed, well formed and independent
    std::vector<int32_t> FaultyLoops;     // loops with any problem, ascending
    std::vector<int32_t> DependentLoops;  // closed loops that combine earlier ones, ascending
    // Branches that lie on some closed path of the circuit but in no loop, ascending. A branch
    // on no closed path at all (a bridge) carries no current and needs no loop.
    std::vector<int32_t> UncoveredBranches;
    // What the analyses would have to take: the unknowns of the set, or of a complete one when
    // it is short (loops plus current sources), and the entries of all loops together. Beyond
    // kMaxUnknowns or kMaxLoopEntries (analysis/LoopEquations.h) the set is not Ok.
    int64_t Unknowns = 0;
    int64_t LoopEntries = 0;
    bool BeyondLimits = false;
    bool Ok = false;      // every loop good, exactly Needed of them, and within the limits
    std::string Summary;  // "Oczka: k z n potrzebnych." and what is wrong with the set
};

// Checks every loop of u.Oczka and the set as a whole. Never throws for a malformed circuit:
// point and branch indices out of range are reported, not followed.
TLoopCheck CheckLoops(const TUklad& u);

// The Summary followed, one per line, by the problem of every faulty loop: the text for a
// message that refuses to solve with this set.
std::string LoopCheckMessage(const TLoopCheck& c);

namespace loopgraph {

struct Graph;

// The checks of one listed loop that need no other loop, on the circuit's graph: the fields of
// info up to Closed. For the loop shapes too, which draw only what is one closed path.
void CheckPath(const TUklad& u, const Graph& g, const TWsk& loop, TLoopInfo& info);

// One closed path of distinct drawn branches by CheckPath (it may still depend on other loops).
inline bool ClosedPath(const TLoopInfo& info) {
    return !info.Empty && !info.Stale && info.PointlessBranch < 0 && info.DuplicateBranch < 0 &&
           info.Closed;
}

}  // namespace loopgraph
