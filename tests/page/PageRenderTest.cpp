/*
 * Records drawing commands on a TLumoPage, replays them, and compares what reaches a fake canvas
 * or printer with exact device coordinates and drawing state. Calls such as Line or SetFontHeight
 * store commands on the current page, and Show, RenderPage, Print or a TPageRenderer runs them
 * later. Before a screen rendering the rectangles must be set and then SelectOutput(0) called,
 * because the mapping in kal comes from them. A fake operation keeps the font, pen and brush in
 * force when it was drawn, so a check can tell how state changed between two drawings.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "page/LumoPage.h"
#include "page/PageRenderer.h"
#include "platform/Bitmap.h"
#include "platform/Printer.h"
#include "support/FakeCanvas.h"

namespace {

// A page with a 1:1 millimetre-to-pixel screen mapping, rendered onto a fake canvas.
struct PageFixture : ::testing::Test {
    TLumoPage page;
    TFakeCanvas canvas;
    void SetUp() override {
        page.canvas = &canvas;
        page.WorldRect = TRect{0, 0, 1000, 1000};
        page.ScreenRect = TRect{0, 0, 1000, 1000};
        // Comes after the rectangles, since it builds the mapping from them; with both at 1000 by
        // 1000, expected pixels equal the recorded coordinates.
        page.SelectOutput(0);
    }
    void Render(int32_t n = 0) {
        // Drops earlier operations so that indexes and counts in a test refer to this rendering
        // alone. Font, pen and brush are left for the replay to reset.
        canvas.ClearOps();
        page.RenderPage(n);
    }
};

// The margin is added in world units and the sum is rounded once. With x scale 421/210, the end
// point gives (25 + 100) * 421/210 = 250.6, so 251; rounding margin and length apart would give 50
// + 200 = 250. In y, (25 + 50) * 281/140 = 150.5 and a little more, so 151.
TEST(PageOutput, BoardSetUpMapping) {
    TLumoPage page;
    TFakeCanvas canvas;
    page.canvas = &canvas;
    page.WorldRect = TRect{0, 0, 210, 140};
    page.MarginRect = TRect{25, 25, 175, 267};
    page.ScreenRect = page.ScreenOffset = TRect{0, 0, 421, 281};
    page.SelectOutput(0);
    EXPECT_EQ(page.kal.Calibration, clCompToComp);
    page.Line(0, 0, 100, 50);
    page.Show(0);
    ASSERT_EQ(canvas.Ops.size(), 2u);
    EXPECT_EQ(canvas.Ops[0].Kind, "MoveTo");
    EXPECT_EQ(canvas.Ops[0].Points[0], (TPoint{50, 50}));
    EXPECT_EQ(canvas.Ops[1].Kind, "LineTo");
    EXPECT_EQ(canvas.Ops[1].Points[0], (TPoint{251, 151}));
}

TEST_F(PageFixture, ProgressAndPageRange) {
    // Going to page 3 first makes pages up to 3 exist, so the empty page can be rendered below
    // while 7 stays out of range.
    page.SetPageNumber(3);
    page.SetPageNumber(1);
    for (int i = 0; i < 4; ++i) page.Line(0, 0, 1, 1);
    std::vector<int> procs;
    std::vector<bool> during;
    page.OnDisplaying = [&](TLumoPage* s, uint8_t proc) {
        procs.push_back(proc);
        during.push_back(s->Displaying());
    };
    // Page numbers outside the range are ignored: no progress call, and the current page and
    // progress value keep their old values.
    page.RenderPage(7);
    page.RenderPage(-1);
    EXPECT_TRUE(procs.empty());
    EXPECT_EQ(page.PageNumber(), 1);
    EXPECT_EQ(page.DisplayProcess(), 0);

    page.RenderPage(1);
    // The handler runs before a command with the share already done, then once more at the end
    // with 100. Displaying() is already false in that last call, so a handler can use it to
    // recognise the end.
    EXPECT_EQ(procs, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(during, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(page.DisplayProcess(), 100);
    EXPECT_FALSE(page.Displaying());

    procs.clear();
    page.SetPageNumber(2);
    for (int i = 0; i < 8; ++i) page.Line(0, 0, 1, 1);
    page.RenderPage(2);
    // Eight commands give steps of 12.5, rounded half to even: 12.5 becomes 12, 37.5 becomes 38,
    // 62.5 becomes 62 and 87.5 becomes 88.
    EXPECT_EQ(procs, (std::vector<int>{0, 12, 25, 38, 50, 62, 75, 88, 100}));

    procs.clear();
    page.SetPageNumber(1);
    page.RenderPage(3);  // empty page: the final call only, and the page becomes current
    EXPECT_EQ(procs, (std::vector<int>{100}));
    EXPECT_EQ(page.PageNumber(), 3);
}

// The handler may empty the pages while they are being replayed. The value 25 is reported after
// the first of four lines, so one LineTo is drawn and the loop must not touch the commands that
// are gone.
TEST_F(PageFixture, HandlerThatClearsPagesStopsTheReplay) {
    for (int i = 0; i < 4; ++i) page.Line(0, 0, 1, 1);
    page.OnDisplaying = [&](TLumoPage* s, uint8_t proc) {
        if (proc == 25) s->Clear();
    };
    Render();
    EXPECT_EQ(canvas.OfKind("LineTo").size(), 1u);
}

TEST_F(PageFixture, CanvasResetAndStateCommands) {
    // Leftovers on the canvas that the first rectangle must not show: a replay starts by putting
    // font, pen and brush back to their defaults.
    canvas.Font.Name = "Other";
    canvas.Font.Height = 99;
    canvas.Pen.Width = 9;
    canvas.Brush.Style = bsClear;
    page.Rectangle(1, 2, 3, 4);
    // The name goes before the charset because setting a name resets the charset to 0; in the
    // opposite order the 238 expected below would be lost.
    page.SetFontName("Times New Roman");
    page.SetFontHeight(12.5L);
    page.SetFontStyle(fsItalic);
    page.SetFontCharset(238);
    page.SetFontPitch(fpFixed);
    page.SetPenWidth(2.5L);
    page.SetPenStyle(psDash);
    page.SetPenMode(pmXor);
    page.SetBrushColor(0x00FF00);
    page.SetBrushStyle(bsCross);
    page.Rectangle(1, 2, 3, 4);
    Render();
    // State commands draw nothing themselves, so only the two rectangles count as operations.
    ASSERT_EQ(canvas.Ops.size(), 2u);
    const TFakeOp& a = canvas.Ops[0];
    EXPECT_EQ(a.Font, TFont{});  // Courier New CE, 10, black, plain
    EXPECT_EQ(a.Font.Name, "Courier New CE");
    EXPECT_EQ(a.Pen, TPen{});
    EXPECT_EQ(a.Brush, TBrush{});
    const TFakeOp& b = canvas.Ops[1];
    EXPECT_EQ(b.Font.Name, "Times New Roman");
    EXPECT_EQ(b.Font.Height, 12);  // 12.5 rounds to even
    EXPECT_EQ(b.Font.Style, fsItalic);
    EXPECT_EQ(b.Font.Charset, 238);
    EXPECT_EQ(b.Font.Pitch, fpFixed);
    EXPECT_EQ(b.Pen.Width, 2);
    EXPECT_EQ(b.Pen.Style, psDash);
    EXPECT_EQ(b.Pen.Mode, pmXor);
    EXPECT_EQ(b.Brush.Color, 0x00FF00u);
    EXPECT_EQ(b.Brush.Style, bsCross);
    EXPECT_EQ(b.Points, (std::vector<TPoint>{{1, 2}, {3, 4}}));
}

TEST_F(PageFixture, FontNameResetsCharset) {
    page.SetFontCharset(238);
    page.SetFontName("Arial");
    page.TextOut(0, 0, "a");
    Render();
    EXPECT_EQ(canvas.Ops.at(0).Font.Charset, 0);
}

// Width, rotation and numeric weight form a variant of the font. Colour changes keep it, while
// height, style and charset changes build a plain font again, carrying the weight over only as
// bold or not bold.
TEST_F(PageFixture, FontVariants) {
    page.SetFontStyle(fsItalic);
    page.SetFontWidth(7.4L);
    // Escapement is in tenths of a degree: 45.04 gives 450.4, which rounds to 450.
    page.SetFontRotate(45.04L);
    page.SetFontWeight(800);
    page.SetFontColor(0xFF);  // keeps the variant
    page.TextOut(100, 100, "a");
    page.SetFontHeight(20);  // builds afresh: width and rotation go, weight 800 becomes bold
    page.TextOut(100, 100, "b");
    page.SetFontWeight(300);
    page.TextOut(100, 100, "c");
    // The new style replaces the old one as a whole. The light weight 300 had already removed
    // bold, and here fsBold sets it again with the numeric weight back at 0.
    page.SetFontStyle(fsBold);  // afresh from a light weight, then the new style
    page.TextOut(100, 100, "d");
    page.SetFontWeight(300);
    page.SetFontCharset(0);  // a light weight survives as not bold
    page.TextOut(100, 100, "e");
    Render();
    const auto t = canvas.OfKind("TextOut");
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].Font.Width, 7);
    EXPECT_EQ(t[0].Font.Escapement, 450);
    EXPECT_EQ(t[0].Font.Weight, 800);
    EXPECT_EQ(t[0].Font.Color, 0xFFu);
    EXPECT_EQ(t[0].Font.Style, fsItalic);
    EXPECT_EQ(t[1].Font.Width, 0);
    EXPECT_EQ(t[1].Font.Escapement, 0);
    EXPECT_EQ(t[1].Font.Weight, 0);
    EXPECT_EQ(t[1].Font.Style, fsItalic | fsBold);
    EXPECT_EQ(t[1].Font.Height, 20);
    EXPECT_EQ(t[1].Font.Color, 0xFFu);
    EXPECT_EQ(t[2].Font.Weight, 300);
    EXPECT_EQ(t[3].Font.Style, fsBold);
    EXPECT_EQ(t[3].Font.Weight, 0);
    EXPECT_EQ(t[4].Font.Style, 0);
}

TEST_F(PageFixture, FontSizeIsAPointSize) {
    canvas.Dpi = 300;
    page.SetFontSize(10);
    page.TextOut(0, 0, "a");
    Render();
    // 10 * 300 / 72 = 41.67: the character height, given as a negative height.
    EXPECT_EQ(canvas.Ops.at(0).Font.Height, -42);
}

TEST_F(PageFixture, PlainTextJustificationAndRotation) {
    // "ABCDE" at cell height 15 measures 40 x 15 on the fake canvas.
    page.SetFontHeight(15);
    // The expected point is the anchor less the justified share of the 40 by 15 box. Centre and
    // middle take off 20 and 7 (half of 15, cut down), giving (80, 93). At 90 degrees the text
    // runs upwards, so the same shares give x = 100 - 7 = 93 and y = 100 + 20 = 120.
    struct Case {
        TJustify j;
        Extended rotate;
        TPoint at;
    } cases[] = {
        {tjCenter | tjMiddle, 0, {80, 93}},
        {tjCenter | tjMiddle, 90, {93, 120}},
        {tjLeft | tjTop, 0, {100, 100}},
        {tjRight | tjBottom, 0, {60, 85}},
        {tjLeft | tjCenter | tjTop, 0, {100, 100}},  // left first, then half of nothing
        {tjRight | tjTop, 90, {100, 140}},
    };
    for (const auto& c : cases) {
        page.Clear();
        // Clear removed the recorded height, so it is set again, and before the rotation, because
        // a height change would drop the rotation.
        page.SetFontHeight(15);
        page.SetFontRotate(c.rotate);
        page.SetTextJustify(c.j);
        page.TextOut(100, 100, "ABCDE");
        Render();
        const auto t = canvas.OfKind("TextOut");
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].Points[0], c.at) << int(c.j) << " " << double(c.rotate);
    }
}

TEST_F(PageFixture, EmptyJustifyFromReplayPutsBottomRightAtPoint) {
    page.SetFontHeight(15);
    page.TextOut(100, 100, "ABCDE");
    Render();  // the component's justification is still empty
    EXPECT_EQ(canvas.Ops.at(0).Points[0], (TPoint{60, 85}));
    // Changes the component's justification as well as recording a command. Clear then removes the
    // command but not the component's value, so the text is still centred: x = 100 - 20 = 80. No
    // vertical flag was given, so top applies and y stays 100.
    page.SetTextJustify(tjCenter);
    page.SetPageNumber(0);
    page.Clear();
    page.SetFontHeight(15);
    page.TextOut(100, 100, "ABCDE");
    Render();  // the last replayed justification stays: centre/top
    EXPECT_EQ(canvas.Ops.at(0).Points[0], (TPoint{80, 100}));
}

// RenderPage writes replayed justifications into the component. Page 1 leaves centre and middle
// there, and rendering page 0 overwrites them with right, to which top is added because no
// vertical flag was given.
TEST_F(PageFixture, ReplayOfJustifyChangesTheComponent) {
    page.SetTextJustify(tjRight);
    TLumoPage& p = page;
    p.SetPageNumber(1);
    p.SetTextJustify(tjCenter | tjMiddle);
    p.SetPageNumber(0);
    Render(0);
    EXPECT_EQ(p.TextJustify(), tjRight | tjTop);
    EXPECT_EQ(p.PageNumber(), 0);
}

TEST_F(PageFixture, Drawings) {
    TBitmap bmp;
    bmp.Width = bmp.Height = 1;
    bmp.Pixels = {0xFF};
    // The box runs from centre minus radius to centre plus radius plus one, 90 to 111, because the
    // right and bottom edges of a drawn box are exclusive.
    page.Ellipse(100, 100, 10);
    page.Arc(0, 0, 20, 20, 20, 10, 0, 10);
    page.Polygon({{1, 2}, {3, 4}, {5, 6}});
    // The last two numbers are the opposite corner, not a size. The canvas receives the caller's
    // own pointer, so the bitmap has to live until the replay is over.
    page.StretchBitmap(1, 2, 30, 40, &bmp);
    // A null bitmap draws nothing, which is why five calls leave four operations.
    page.StretchBitmap(1, 2, 30, 40, nullptr);
    Render();
    ASSERT_EQ(canvas.Ops.size(), 4u);
    EXPECT_EQ(canvas.Ops[0].Kind, "Ellipse");
    EXPECT_EQ(canvas.Ops[0].Points, (std::vector<TPoint>{{90, 90}, {111, 111}}));
    EXPECT_EQ(canvas.Ops[1].Kind, "Arc");
    EXPECT_EQ(canvas.Ops[1].Points, (std::vector<TPoint>{{0, 0}, {20, 20}, {20, 10}, {0, 10}}));
    EXPECT_EQ(canvas.Ops[2].Kind, "Polygon");
    EXPECT_EQ(canvas.Ops[2].Points, (std::vector<TPoint>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(canvas.Ops[3].Kind, "StretchDraw");
    EXPECT_EQ(canvas.Ops[3].Bitmap, &bmp);
    EXPECT_EQ(canvas.Ops[3].Points, (std::vector<TPoint>{{1, 2}, {30, 40}}));
}

// Scales are 3 in x and 2 in y, so the centre is (30, 20). The box is then 30 - 2 = 28 to 30 + 2 +
// 1 = 33 across, and 20 - 1 = 19 to 20 + 1 + 1 = 22 down.
TEST(PageOutput, EllipseRadiiFollowEachAxis) {
    TLumoPage page;
    TFakeCanvas canvas;
    page.canvas = &canvas;
    page.WorldRect = TRect{0, 0, 100, 100};
    page.ScreenRect = TRect{0, 0, 300, 200};
    page.SelectOutput(0);
    page.Ellipse(10, 10, 0.5L);  // rx = 1.5 -> 2, ry = 1
    page.Show(0);
    ASSERT_EQ(canvas.Ops.size(), 1u);
    EXPECT_EQ(canvas.Ops[0].Points, (std::vector<TPoint>{{28, 19}, {33, 22}}));
}

TEST_F(PageFixture, ColourMapping) {
    // Gray is the plain mean of the three low bytes: 0x0000FF gives 255 / 3 = 85, or 0x55 in each.
    // Mono turns a mean of 181 (0xB4B5B6) white and one of 180 (0xB4B4B5, cut down from 180.3)
    // black. The top byte is ignored in the gray case but passes through unchanged in colour mode.
    struct Case {
        TColorDisplay mode;
        TColor in, out;
    } cases[] = {{cdColor, 0x12345678, 0x12345678}, {cdGray, 0x0000FF, 0x555555},
                 {cdMono, 0x0000FF, 0x000000},      {cdMono, 0x96C8C8, 0xFFFFFF},
                 {cdGray, 0xFF000000, 0x000000},    {cdMono, 0xB4B5B6, 0xFFFFFF},
                 {cdMono, 0xB4B4B5, 0x000000}};
    for (const auto& c : cases) {
        page.Clear();
        page.ColorDisplay = c.mode;
        page.SetFontColor(c.in);
        page.SetPenColor(c.in);
        page.SetBrushColor(c.in);
        page.Rectangle(0, 0, 1, 1);
        Render();
        ASSERT_EQ(canvas.Ops.size(), 1u);
        EXPECT_EQ(canvas.Ops[0].Font.Color, c.out) << std::hex << c.in;
        EXPECT_EQ(canvas.Ops[0].Pen.Color, c.out);
        EXPECT_EQ(canvas.Ops[0].Brush.Color, c.out);
    }
}

TEST_F(PageFixture, ShowWithoutCanvasDoesNothing) {
    page.Line(0, 0, 1, 1);
    page.canvas = nullptr;
    int calls = 0;
    page.OnDisplaying = [&](TLumoPage*, uint8_t) { ++calls; };
    page.Show(0);
    page.Print({0}, false);  // no job either: there is no printer and nothing throws
    EXPECT_EQ(calls, 0);
}

// A printing service that writes what happens into a log and gives a fake sheet canvas.
class FakePrinter : public TPrinter {
public:
    std::vector<std::string> Log;
    // One canvas serves the whole job, so texts of successive sheets pile up in print order and a
    // test can read them in one go.
    TFakeCanvas Sheet;
    int32_t Dpi = 600;
    bool Active = false;
    bool Fail = false;

    void Refresh() override {
        // Throws before logging, so an empty log proves that nothing else was asked of the
        // printer.
        if (Fail) throw EPrinterError("Printer selected is not valid");
        Log.push_back("Refresh");
    }
    bool DeviceSettings(TPrinterDeviceSettings& s) override {
        // Values chosen to exceed what the page keeps: 258 is 0x102, whose low byte is 2, and the
        // 40-character name is cut to 32.
        s.Copies = 258;
        s.Color = false;
        s.DeviceName = std::string(40, 'P');
        return true;
    }
    int32_t DpiX() const override { return Dpi; }
    int32_t DpiY() const override { return Dpi; }
    int32_t PhysicalOffsetX() const override { return 50; }
    int32_t PhysicalOffsetY() const override { return 60; }
    int32_t PageWidth() const override { return 4800; }
    int32_t PageHeight() const override { return 6900; }
    void BeginDoc(const std::string& title) override {
        Log.push_back("BeginDoc " + title);
        Active = true;
    }
    void NewPage() override { Log.push_back("NewPage"); }
    void EndDoc() override {
        Log.push_back("EndDoc");
        Active = false;
    }
    void Abort() override {
        Log.push_back("Abort");
        Active = false;
    }
    bool Printing() const override { return Active; }
    TCanvas* Canvas() override { return &Sheet; }
};

TEST(PagePrint, ReadPrinterGeometry) {
    // The paper is 210 by 297 mm, converted at 25.4 mm to the inch. At 300 dpi, 210 * 300 / 25.4 =
    // 2480.3 gives 2480 and 297 * 300 / 25.4 = 3507.9 gives 3508.
    struct Case {
        int32_t dpi, w, h;
    } cases[] = {{300, 2480, 3508}, {600, 4961, 7016}, {1200, 9921, 14031}};
    for (const auto& c : cases) {
        TLumoPage page;
        FakePrinter pr;
        pr.Dpi = c.dpi;
        page.printer = &pr;
        page.ReadPrinterGeometry();
        EXPECT_EQ(page.PrintSettings.PaperWidthDots, c.w);
        EXPECT_EQ(page.PrintSettings.PaperHeightDots, c.h);
        EXPECT_EQ(page.PrinterRect, (TRect{0, 0, c.w, c.h}));
        EXPECT_EQ(page.PhysicalOffsetRect, (TRect{50, 60, c.w, c.h}));
        EXPECT_EQ(page.PrintSettings.Copies, 2);  // the low byte of 258
        EXPECT_FALSE(page.PrintSettings.ColorPrinter);
        EXPECT_EQ(page.PrintSettings.DeviceName.size(), 32u);
        EXPECT_EQ(page.PrintSettings.PrintableWidth, 4800);
        EXPECT_EQ(pr.Log, (std::vector<std::string>{"Refresh", "Refresh"}));
    }
    TLumoPage none;
    // Reading the geometry without a printer is an error, unlike Print, which returns quietly in
    // that case.
    EXPECT_THROW(none.ReadPrinterGeometry(), EPrinterError);
}

struct PrintFixture : ::testing::Test {
    TLumoPage page;
    TFakeCanvas screen;
    FakePrinter pr;
    void SetUp() override {
        page.canvas = &screen;
        page.printer = &pr;
        page.ScreenRect = TRect{0, 0, 631, 421};
        page.PrintSettings.Title = "Doc";
        // Page 0 stays empty, and the text tells which page was printed. The justification is
        // recorded on each of the three pages so that the text's top left corner lands on its
        // point.
        for (int p = 1; p <= 3; ++p) {
            page.SetPageNumber(p);
            page.SetTextJustify(tjLeft | tjTop);
            page.TextOut(10, 10 * p, "P" + std::to_string(p));
        }
        // Set after recording: coordinates are stored in world units and mapped only when
        // rendered.
        page.WorldRect = TRect{0, 0, 210, 297};
    }
};

TEST_F(PrintFixture, OneSheetInListOrder) {
    // The flag puts the listed pages on one sheet, so no NewPage is logged. The last page in the
    // list stays current, and the screen canvas is put back afterwards.
    page.Print({2, 1}, true);
    EXPECT_EQ(pr.Sheet.Texts(), (std::vector<std::string>{"P2", "P1"}));
    EXPECT_EQ(pr.Log, (std::vector<std::string>{"Refresh", "Refresh", "BeginDoc Doc", "EndDoc"}));
    EXPECT_TRUE(screen.Ops.empty());
    EXPECT_EQ(page.canvas, &screen);
    EXPECT_EQ(page.PageNumber(), 1);
    // kal still maps to printer dots at 600 dpi: 10 mm is 236 dots (236.2).
    int32_t x = 0, y = 0;
    page.kal.ToDevice(10, 0, x, y);
    EXPECT_EQ(x, 236);
    page.WorldRect = TRect{0, 0, 210, 140};
    // Needed before drawing on the screen again, since printing leaves the printer mapping in kal.
    // Now 10 * 631 / 210 = 30.05 gives 30.
    page.SelectOutput(0);
    page.kal.ToDevice(10, 0, x, y);
    EXPECT_EQ(x, 30);
}

TEST_F(PrintFixture, SheetPerPage) {
    page.Print({1, 2, 3}, false);
    EXPECT_EQ(pr.Sheet.Texts(), (std::vector<std::string>{"P1", "P2", "P3"}));
    // NewPage separates sheets, so three pages need two of them, and none precedes the first.
    EXPECT_EQ(pr.Log, (std::vector<std::string>{"Refresh", "Refresh", "BeginDoc Doc", "NewPage",
                                                "NewPage", "EndDoc"}));
    // Printer dots: 10 mm at 600 dpi.
    EXPECT_EQ(pr.Sheet.OfKind("TextOut")[0].Points[0], (TPoint{236, 236}));
}

// The printer is refreshed before the job begins, so a failure there leaves no open document and
// the screen canvas in place.
TEST_F(PrintFixture, FailingPrinterStartsNoJob) {
    pr.Fail = true;
    EXPECT_THROW(page.Print({1}, false), EPrinterError);
    EXPECT_TRUE(pr.Log.empty());
    EXPECT_EQ(page.canvas, &screen);
}

}  // namespace

namespace {

// Values too large for a 32-bit coordinate stop at its limits instead of wrapping. For the
// ellipse, left is INT32_MAX - INT32_MAX = 0, bottom is INT32_MIN + INT32_MAX + 1 = 0, and the
// other two edges stop at the limits.
TEST_F(PageFixture, ExtremeValuesSaturate) {
    page.Ellipse(1e12L, -1e12L, 1e15L);
    page.SetFontHeight(-1e30L);
    page.MarkupText(1e12L, 0, "a/#U/b/#D/c");
    page.SetFontSize(1e30L);
    page.TextOut(0, 0, "x");
    page.SetPenWidth(std::numeric_limits<Extended>::quiet_NaN());
    page.Line(std::numeric_limits<Extended>::infinity(), 0, 1, 1);
    Render();
    const auto e = canvas.OfKind("Ellipse");
    ASSERT_EQ(e.size(), 1u);
    // The centre and radius saturate, and so do the box edges computed from them.
    EXPECT_EQ(e[0].Points, (std::vector<TPoint>{{0, INT32_MIN}, {INT32_MAX, 0}}));
    // The marked-up text is drawn in three pieces, a, b and c, and the plain x makes four.
    EXPECT_EQ(canvas.OfKind("TextOut").size(), 4u);
    EXPECT_EQ(canvas.Ops.back().Pen.Width, 0);  // NaN rounds to 0
    const auto m = canvas.OfKind("MoveTo");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].Points[0].X, INT32_MAX);
}

}  // namespace

namespace {

// A rendering on a target reads the pages only and starts every page from the reset canvas and
// an empty justification: what an earlier page or rendering left behind does not carry over.
TEST(PageRendererTarget, EveryPageStartsClean) {
    TLumoPage page;
    page.SetTextJustify(tjCenter | tjMiddle);
    page.SetFontColor(0xFF0000);
    page.SetFontHeight(15);
    page.TextOut(100, 100, "ABCDE");
    page.NewPage();
    page.TextOut(100, 100, "ABCDE");  // no justification or colour of its own
    const int32_t recording = page.PageNumber();

    TFakeCanvas fresh, after;
    const TRect r{0, 0, 1000, 1000};
    // The reference: page 1 drawn alone on an untouched canvas. The second renderer draws page 0
    // first, whose centring, colour and height would show up in page 1 if they leaked.
    TPageRenderer(page, ScreenTarget(&fresh, r, TRect{}, r, TRect{})).Render(1);
    TPageRenderer renderer(page, ScreenTarget(&after, r, TRect{}, r, TRect{}));
    renderer.Render(0);
    renderer.Render(1);
    ASSERT_EQ(fresh.Ops.size(), 1u);
    ASSERT_EQ(after.Ops.size(), 2u);
    EXPECT_EQ(after.Ops[1].Points, fresh.Ops[0].Points);
    EXPECT_EQ(after.Ops[1].Font, fresh.Ops[0].Font);
    EXPECT_EQ(after.Ops[1].Font.Color, 0u);
    // Bottom-right corner at the point, as for an empty justification, in the reset font.
    EXPECT_EQ(fresh.Ops[0].Points[0], (TPoint{75, 90}));
    // Unlike RenderPage, this route leaves the current page and the component's justification as
    // they were.
    EXPECT_EQ(page.PageNumber(), recording);
    EXPECT_EQ(page.TextJustify(), tjCenter | tjMiddle);
}

}  // namespace
