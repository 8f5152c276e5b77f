#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/Uklad.h"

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
