#pragma once
// The board picture: pages 1 and 2 of the editor's page set recorded from the circuit, then
// pages 0 to 2 rendered on the board image. Every edit ends here; nothing is drawn
// incrementally.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/BoardGeometry.h"
#include "model/Uklad.h"
#include "platform/Canvas.h"

struct TEditor;
struct TBitmap;
class TLumoPage;
class TListData;

// The board's page component as the window designs it: Courier New CE, black pen 0.18 mm,
// black solid brush, left/top, colour output. Applied before the grid is recorded.
void SetupBoardPage(TLumoPage& page);
// The fonts the board's own texts ask its canvas for (the title's, the edge numbers'), but for
// their size: for preparing them ahead.
std::vector<TFont> BoardTextFonts();

// Empties `page` and records the grid of points on page 0, then opens pages 1 to 3.
void RecordBoardGrid(TLumoPage& page);

// What the board marks on the circuit: the selected branches and elements and the selected loop
// (lists from 0; none: nothing marked), all of it left out in print mode.
// Out of print mode the board also shows a direction arrow on every branch, the row and column
// numbers at its edges and a ring where a loop breaks. The element values under the names go
// on every output while Values is set, written in Format.
struct TCircuitMarks {
    const TListData* Branches = nullptr;
    const TListData* Loops = nullptr;
    const TListData* Elements = nullptr;
    bool PrintMode = true;
    bool Values = true;
    TNumberFormat Format{};
};

// Records pages 1 (frame, title band with `picture`, nodes, branches) and 2 (elements) of
// `page` anew from `u`.
void RecordCircuitPages(TLumoPage& page, const TUklad& u, const TBitmap* picture,
                        const TCircuitMarks& marks);

// Records pages 1 and 2 from ed.Uklad, the branch and element selections and ed.PrintMode
// (RecordCircuitPages), then renders pages 0, 1 and 2 onto ed.BoardCanvas (white first). Does
// nothing while ed.DrawSuspended is set.
void DrawCircuit(TEditor& ed);

// (px, py) turned about (cx, cy) by theta radians, counter-clockwise as seen on the screen
// (y grows downwards). Returns (rx, ry).
std::pair<Extended, Extended> RotatePoint(Extended cx, Extended cy, Extended px, Extended py,
                                          Extended theta);

// Records the symbol of one element class at (x, y) mm, on the segment direction katDeg
// (degrees, the element's Kat) and, for sources, the direction kierunek (+1 / -1), on the
// current page of `page`, with the page's current pen. Brush and pen colour may change; the
// pen colour is what it was on entry when it returns.
void RecordElementSymbol(TLumoPage& page, TElementKind kind, Extended x, Extended y, double katDeg,
                         int8_t kierunek);

// Records the polarity of a current source's voltage U_J beside its symbol at (x, y) mm: "+" by
// the head of its arrow, "–" by its tail, on the side away from the label, in the font colour.
void RecordSourcePolarity(TLumoPage& page, Extended x, Extended y, double katDeg, int8_t kierunek);

// A box in page millimetres; y grows downwards.
struct TMmBox {
    Extended Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Records the label of an element whose symbol sits at (x, y) mm: the class letter with the name
// as a subscript, top-left corner 4 mm right of and below (x, y), never rotated; with a value
// (page markup, ElementValueMarkup) that goes under the name in a smaller font. Where that
// would cover one of the obstacles (other elements' symbols) the label takes the first other
// side of the symbol that covers none.
void RecordElementLabel(TLumoPage& page, const TElement& e, Extended x, Extended y,
                        const std::string& value = {}, std::span<const TMmBox> obstacles = {});

// An element's value as the board writes it beside the name, in page markup: the number with its
// SI prefix and the unit ("4,7 k" and the ohm sign, "10 /$S/m/$-/F", "(3+4j) V").
std::string ElementValueMarkup(const TElement& e, const TNumberFormat& fmt);

// Where the board draws branch b's direction arrow: its tip (mm) and the direction it points in
// (radians, counter-clockwise on the page), on the first segment, pointing from the first
// point towards the second, where no element of the branch covers it. False for a branch
// without a first segment.
struct TBranchArrow {
    Extended X = 0, Y = 0, Theta = 0;
};
bool BranchArrowAt(const TUklad& u, int32_t b, TBranchArrow& arrow);

// Page coordinates (mm) of a grid point and of an element given in board units.
inline Extended GridToMm(int32_t v) {
    const int32_t steps = v / kGridStep;  // whole grid steps: a point between them falls back
    return kMmPerGridStep * static_cast<Extended>(steps);
}
inline Extended BoardToMm(int32_t v) {
    return static_cast<Extended>(v) / kGridStep * kMmPerGridStep;
}
