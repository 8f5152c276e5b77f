#pragma once
// The texts a report page draws, as a reader sees them: the page rendered on the recording fake
// canvas over a whole A4 sheet at 10 pixels per millimetre, each piece of text (a markup text
// draws one piece per run of one font) with the cell it fills, in page millimetres.
#include <cstdint>
#include <string>
#include <vector>

#include "model/BoardGeometry.h"
#include "page/LumoPage.h"
#include "page/PageRenderer.h"
#include "results/LabelSpace.h"
#include "support/FakeCanvas.h"

struct TDrawnText {
    std::string Text;
    TBox Box;
    TColor Color = 0;
};

inline std::vector<TDrawnText> DrawnTexts(const TLumoPage& pages, int32_t page) {
    constexpr int32_t kPxPerMm = 10;
    TFakeCanvas canvas;
    const TRect screen{0, 0, kSheetWidth * kPxPerMm, kA4SheetHeight * kPxPerMm};
    TPageRenderer(pages, ScreenTarget(&canvas, kA4Sheet, kBoardMarginRect, screen, screen))
        .Render(page);
    std::vector<TDrawnText> out;
    for (const TFakeOp& op : canvas.OfKind("TextOut")) {
        const TSize size = TFakeCanvas::Measure(op.Font, op.Text);
        const auto mm = [](int32_t px, int32_t margin) {
            return static_cast<Extended>(px) / kPxPerMm - margin;
        };
        const TPoint p = op.Points[0];
        out.push_back(
            {op.Text,
             {mm(p.X, kBoardMarginRect.Left), mm(p.Y, kBoardMarginRect.Top),
              mm(p.X + size.cx, kBoardMarginRect.Left), mm(p.Y + size.cy, kBoardMarginRect.Top)},
             op.Font.Color});
    }
    return out;
}

// Every pair of pieces that cover each other, as "a / b" for a failure message.
inline std::vector<std::string> OverlappingTexts(const std::vector<TDrawnText>& texts) {
    std::vector<std::string> r;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].Box.Overlaps(texts[j].Box))
                r.push_back("'" + texts[i].Text + "' / '" + texts[j].Text + "'");
    return r;
}
