#pragma once
// The loop assistant: checks the user's loops against the circuit's graph and proposes a
// complete set. The graph's nodes are the end points of the branches with at least two points
// (bend points are not nodes); its edges are those branches.
#include <cstdint>
#include <string>
#include <utility>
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
    // kMaxUnknowns or kMaxLoopEntries (analysis/ObwodyU.h) the set is not Ok.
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

enum class TLoopMethod {
    Meshes,  // the inner faces of a planar drawing
    Tree,    // the fundamental loops of a spanning tree
};

// "meshes" or "tree".
const char* LoopMethodName(TLoopMethod m);

struct TLoopSuggestion {
    // One list of branch indices per loop, in the order of the path around it; the first listed
    // branch is traversed in its own direction, so it gives the loop's direction of travel
    // (as OrientLoops takes it). Ready to be stored in Oczka as it is.
    TWskArray Loops;
    TLoopMethod Method = TLoopMethod::Meshes;
    // Meshes only: whether the loop runs clockwise on the board. False only for a mesh none of
    // whose branches is drawn clockwise around it; it then runs along its first branch anyway.
    std::vector<bool> Clockwise;
};

// A complete independent set of loops for u (CheckLoops accepts it once stored in Oczka).
// Meshes, listed in reading order of their top left corners, when no two branch segments
// cross, touch or overlap anywhere but at a node both end at; otherwise the fundamental loops
// of a spanning forest that avoids current sources where it can (in chord order). The same
// circuit always gives the same loops.
TLoopSuggestion SuggestLoops(const TUklad& u);

// True when the drawing has no crossings in the sense of SuggestLoops.
bool IsPlanarDrawing(const TUklad& u);

// Where a loop lies on the board, for drawing it. Board units.
struct TLoopShape {
    bool Drawable = false;  // the loop is one closed path of drawn branches
    // The points around the loop in its direction of travel (each branch's last point left
    // out, being the next one's first).
    std::vector<std::pair<double, double>> Points;
    bool Clockwise = false;  // travel runs clockwise on the board
    // The point inside the loop farthest from its branches, on a raster of 12 units or more (of
    // equally far ones the nearest to the middle of the bounding box, then the first in reading
    // order), and that distance; the middle of its bounding box and 24 when no raster point lies
    // inside.
    double CentreX = 0, CentreY = 0, Room = 0;
};

// The shape of loop l of u.Oczka (Drawable false for a loop CheckLoops finds not closed,
// malformed or out of range).
TLoopShape LoopShape(const TUklad& u, int32_t l);

// Loop current names: one naming everywhere a loop current is shown (board, diagrams, tables).
// "I", "II", "III", "IV", ... for 1, 2, 3, 4, ...; empty for n < 1.
std::string RomanNumeral(int32_t n);

// The markup name of the current of loop l (0-based): "I/#D/" followed by the Roman numeral
// of l + 1, so that I_I, I_II, ... stand apart from the branch currents I_1, I_2, ....
std::string LoopCurrentName(int32_t l);

// The same name in plain text, "I_I", "I_II", ..., for lists and JSON.
std::string LoopCurrentLabel(int32_t l);
