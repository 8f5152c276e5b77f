#pragma once
// Loops drawn on the board and on diagrams: the loop's own colour, the name of its loop
// current, and a circulating arrow in its direction of travel.
#include <cstdint>
#include <string>

#include "analysis/LoopShape.h"
#include "model/Uklad.h"
#include "page/LumoPage.h"

// The colour of loop l on the board: one of eight, repeating; never the red and green of
// selected branches and elements.
TColor LoopColor(int32_t l);

// An arc of three quarters of a turn of radius r about (cx, cy) mm, open at the top right,
// with an arrow head of length `head` at the end the travel runs into: clockwise on the page
// or not. Uses the page's current pen.
void RecordCirculatingArrow(TLumoPage& page, Extended cx, Extended cy, Extended r, bool clockwise,
                            Extended head);

// Loop l of u.Oczka on the board page (16 mm per grid step, as DrawCircuit records): its
// branches again in LoopColor(l) with a 0.6 mm pen, an arrow head in the middle of the first
// segment of its first listed branch pointing along that branch, and a circulating arrow with
// the loop current's name inside the loop. Records nothing for a loop that is not one closed
// path (LoopShape). Leaves pen, font and justification changed.
void RecordLoopHighlight(TLumoPage& page, const TUklad& u, int32_t l);
