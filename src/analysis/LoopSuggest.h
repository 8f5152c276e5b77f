#pragma once
// The loop assistant's suggester: a complete independent set of loops for a circuit, the
// meshes of a planar drawing or the fundamental loops of a spanning tree.
#include <vector>

#include "model/Uklad.h"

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
