#include "results/LoopArrows.h"

#include <algorithm>

#include "analysis/LoopNames.h"
#include "analysis/LoopShape.h"

void RecordLoopArrows(TLumoPage& page, const TUklad& u, TColor color,
                      const TLoopDiagramPlace& place) {
    page.SetPenWidth(0.18L);
    page.SetPenColor(color);
    page.SetBrushStyle(bsClear);
    page.SetFontStyle(0);
    page.SetFontHeight(2.2L);
    page.SetFontColor(color);
    page.SetTextJustify(tjCenter | tjMiddle);
    const Extended unit = place.Step / 48;  // millimetres per board unit
    for (int32_t l = 0; l < static_cast<int32_t>(u.Oczka.size()); ++l) {
        const TLoopShape shape = LoopShape(u, l);
        if (!shape.Drawable) continue;
        const Extended r = std::min(0.7 * shape.Room, 30.0) * unit;
        const Extended cx = place.X0 + shape.CentreX * unit;
        const Extended cy = place.Y0 + shape.CentreY * unit;
        RecordCirculatingArrow(page, cx, cy, r, shape.Clockwise, 0.8L);
        page.MarkupText(cx, cy, LoopCurrentName(l));
    }
}
