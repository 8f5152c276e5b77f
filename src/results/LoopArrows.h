#pragma once
// Loop currents made visible on the reduced diagram of the results page: for every loop a
// circulating arrow in its direction of travel (that of its first listed branch), with the
// loop current's name (LoopCurrentName) in its middle.
#include "editor/LoopHighlight.h"
#include "model/Uklad.h"
#include "page/LumoPage.h"
#include "results/LabelSpace.h"

// Where the diagram sits on the page: a grid point (X, Y) of the board is drawn at
// (X0 + X / 48 * Step, Y0 + Y / 48 * Step) millimetres. The defaults are those of the
// reduced diagram on the results page.
struct TLoopDiagramPlace {
    Extended X0 = 0;
    Extended Y0 = 140;
    Extended Step = 16.0L / 3;
};

// Records on the current page of `page`, for every loop of u.Oczka that forms one closed path
// (LoopShape), an arc of three quarters of a turn with an arrow head at its leading end and
// the loop's current name in its middle, at the point inside the loop farthest from its
// branches; loops that are not closed paths get nothing. Sets the pen (width 0.18, `color`),
// the font (height 2.2, not bold, `color`), a clear brush and the justification
// [tjCenter, tjMiddle], and leaves them so.
// With `space`, an arc and its name that would cover what the space holds (another loop's, a
// label) moves to the roomiest free spot inside its loop, and what each loop takes is blocked
// in the space; where no spot inside the loop is free it stays where it was.
void RecordLoopArrows(TLumoPage& page, const TUklad& u, TColor color,
                      const TLoopDiagramPlace& place = {}, TLabelSpace* space = nullptr);
