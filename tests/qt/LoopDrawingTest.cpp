// Loops drawn for real: the board highlight of a selected loop and the loop arrows of the
// reduced diagram rendered on a Qt canvas (loop_drawing.png in the build folder, for a look).
#include <gtest/gtest.h>

#include <QImage>

#include "analysis/LoopSuggest.h"
#include "editor/LoopHighlight.h"
#include "page/LumoPage.h"
#include "qt/QtCanvas.h"
#include "results/LoopArrows.h"
#include "support/CircuitBuilder.h"

namespace {

// Pixels of exactly colour c (0x00BBGGRR) in r.
int Pixels(const QImage& img, const QRect& r, TColor c) {
    const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
    return n;
}

TEST(LoopDrawing, BoardHighlightAndDiagramArrows) {
    CircuitBuilder b;
    const int32_t A = b.Node(0, 0), B = b.Node(96, 0), C = b.Node(192, 0);
    const int32_t D = b.Node(0, 96), E = b.Node(96, 96), F = b.Node(192, 96);
    for (auto [p, q] : {std::pair{A, B}, {B, C}, {C, F}, {F, E}, {E, D}, {D, A}, {B, E}})
        b.Branch({p, q});
    TUklad u = b.Take();
    u.Oczka = SuggestLoops(u).Loops;

    QImage img(630, 420, QImage::Format_RGB32);
    img.fill(Qt::white);
    TQtCanvas canvas(&img);
    TLumoPage page;
    page.canvas = &canvas;
    page.WorldRect = TRect{0, 0, 210, 140};
    page.ScreenRect = page.ScreenOffset = TRect{0, 0, 631, 421};
    page.SelectOutput(0);
    page.SetPenWidth(0.18L);
    for (const TGalaz& g : u.Galezie) {
        const TPkt& p = u.Punkty[g.Punkty[0]];
        const TPkt& q = u.Punkty[g.Punkty[1]];
        page.Line(p.X / 3.0L, p.Y / 3.0L, q.X / 3.0L, q.Y / 3.0L);            // board
        page.Line(p.X / 9.0L, p.Y / 9.0L + 80, q.X / 9.0L, q.Y / 9.0L + 80);  // diagram
    }
    RecordLoopHighlight(page, u, 1);
    RecordLoopArrows(page, u, 0, TLoopDiagramPlace{0, 80, 16.0L / 3});
    page.Show(0);
    canvas.Finish();
    ASSERT_TRUE(img.save(QString(AMPERNIK_BINARY_DIR) + "/loop_drawing.png"));

    // 3 pixels per mm, (0, 0) mm at pixel 0. The second window spans 32..64 mm on the board:
    // its branches and arrow in the loop's colour, none of it in the first window.
    EXPECT_GT(Pixels(img, QRect(94, 0, 100, 98), LoopColor(1)), 300);
    EXPECT_EQ(Pixels(img, QRect(4, 4, 88, 88), LoopColor(1)), 0);
    // The diagram's two arrows, in black, inside their windows (10.7 mm wide, from y 80 mm).
    EXPECT_GT(Pixels(img, QRect(4, 244, 24, 24), 0), 20);
    EXPECT_GT(Pixels(img, QRect(36, 244, 24, 24), 0), 20);
}

}  // namespace
