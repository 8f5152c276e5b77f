/*
 * Follows markup text from its escapes to the drawn pieces. Most tests record a text on a
 * TLumoPage, render the page onto a fake canvas and compare the TextOut operations: text,
 * position, height, face and style. An escape stands between slashes and starts with a class
 * character, # for the line, $ for the face and & for the style, followed by command letters.
 * Other tests call ParseMarkup directly, or pass names through MarkupLiteral and expect them drawn
 * as typed.
 */
#include <gtest/gtest.h>

#include "page/LumoPage.h"
#include "page/MarkupLiteral.h"
#include "page/PageMarkup.h"
#include "support/FakeCanvas.h"

namespace {

// One drawn piece, with its position in device pixels and the font height and face in force when
// it was drawn.
struct Seg {
    std::string text;
    int32_t x, y, height;
    std::string font;
};

struct MarkupFixture : ::testing::Test {
    TLumoPage page;
    TFakeCanvas canvas;
    void SetUp() override {
        // World and screen rectangles are equal, so one world unit is one pixel and expected
        // positions can be written as device numbers. They are set before the output is selected.
        page.canvas = &canvas;
        page.WorldRect = TRect{0, 0, 1000, 1000};
        page.ScreenRect = TRect{0, 0, 1000, 1000};
        page.SelectOutput(0);
    }
    // Records the text at device point (100, 100) with start height 20 and renders it.
    std::vector<Seg> Draw(const std::string& text, TJustify j = tjLeft | tjTop, int height = 20) {
        // Clear drops the recorded commands but not the font properties, so height and
        // justification are set again for each text.
        page.Clear();
        page.SetFontHeight(height);
        page.SetTextJustify(j);
        page.MarkupText(100, 100, text);
        // A test may draw many texts on the same canvas; without this the pieces of earlier ones
        // would be returned too.
        canvas.ClearOps();
        page.RenderPage(0);
        std::vector<Seg> r;
        for (const auto& op : canvas.OfKind("TextOut"))
            r.push_back({op.Text, op.Points[0].X, op.Points[0].Y, op.Font.Height, op.Font.Name});
        return r;
    }
    static int32_t Width(const std::string& s, int32_t h) {
        // The width the expected positions rely on: half the height, rounded up, for each byte.
        // Height 20 gives 10 a character, 16 gives 8 and 13 gives 7. It has to agree with the fake
        // canvas's own text measure.
        return int32_t(s.size()) * ((h + 1) / 2);
    }
};

TEST_F(MarkupFixture, SubscriptsNestAndReturn) {
    // Each subscript takes 0.8 of the current height, 20 to 16 to 13, and goes down by half the
    // new height. Returning to the base line restores height and y, but x runs on: 100 + 10 + 8 +
    // 7 = 125 for the last piece.
    const auto s = Draw("U/#D/X/#D/1/#-/ =");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].text, "U");
    EXPECT_EQ(s[0].x, 100);
    EXPECT_EQ(s[0].y, 100);
    EXPECT_EQ(s[0].height, 20);
    EXPECT_EQ(s[1].text, "X");
    EXPECT_EQ(s[1].height, 16);
    EXPECT_EQ(s[1].x, 100 + Width("U", 20));
    EXPECT_EQ(s[1].y, 108);
    EXPECT_EQ(s[2].text, "1");
    EXPECT_EQ(s[2].height, 13);
    EXPECT_EQ(s[2].y, 114);  // 8, then 6.5 rounded to 6
    EXPECT_EQ(s[3].text, " =");
    EXPECT_EQ(s[3].height, 20);
    EXPECT_EQ(s[3].y, 100);
    EXPECT_EQ(s[3].x, 100 + Width("U", 20) + Width("X", 16) + Width("1", 13));
}

TEST_F(MarkupFixture, BlockWidthIsTheSumOfSegmentWidths) {
    const auto s = Draw("U/#D/X/#D/1/#-/ =", tjRight | tjTop);
    // 10 + 8 + 7 + 20 = 45, so the block starts at 55 and its last piece ends at 100. Each piece
    // has to be measured at its own height before the first can be placed.
    const int32_t W = Width("U", 20) + Width("X", 16) + Width("1", 13) + Width(" =", 20);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].x, 100 - W);
    EXPECT_EQ(s[3].x + Width(" =", 20), 100);
}

TEST_F(MarkupFixture, SuperscriptAndSubscriptHeights) {
    struct Case {
        std::string text;
        // Height 11 gives 8.8, rounded to 9, whose half 4.5 goes to the even 4; height 18 gives
        // 14.4, rounded to 14, and a shift of 7. Two raises add up, 6 + 5 = 11, whether written in
        // one escape or in two.
        int start, height, dy;
    } cases[] = {{"a/#U/2", 20, 16, -6},
                 {"a/#D/2", 11, 9, 4},
                 {"a/#D/2", 18, 14, 7},
                 {"a/#UU/2", 20, 13, -11},
                 {"a/#U//#U/2", 20, 13, -11}};  // nested: 16 up 6, 13 up 5
    for (const auto& c : cases) {
        const auto s = Draw(c.text, tjLeft | tjTop, c.start);
        ASSERT_EQ(s.size(), 2u) << c.text;
        EXPECT_EQ(s[1].height, c.height) << c.text << " " << c.start;
        EXPECT_EQ(s[1].y, 100 + c.dy) << c.text << " " << c.start;
    }
}

TEST_F(MarkupFixture, SymbolFaceAndBack) {
    page.Clear();
    page.SetFontName("Arial");
    page.SetFontCharset(238);
    page.SetFontHeight(20);
    page.SetTextJustify(0);
    page.MarkupText(100, 100, "/$S/m/$-/V");
    page.RenderPage(0);
    const auto t = canvas.OfKind("TextOut");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Text, "m");
    EXPECT_EQ(t[0].Font.Name, "Symbol");
    EXPECT_EQ(t[0].Font.Charset, 0);
    EXPECT_EQ(t[1].Text, "V");
    EXPECT_EQ(t[1].Font.Name, "Arial");
    // The way back restores the face name, while the charset stays 0 for the rest of the text; 238
    // returns once the whole text is drawn.
    EXPECT_EQ(t[1].Font.Charset, 0);
    EXPECT_EQ(canvas.Font.Charset, 238);  // restored afterwards
}

TEST_F(MarkupFixture, FaceEscapes) {
    const auto s = Draw("a/$W/b/$T/c");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].font, "Wingdings");
    EXPECT_EQ(s[2].font, "Times New Roman");
}

TEST_F(MarkupFixture, Slashes) {
    // A double slash with no class character after it draws one slash and ends the piece there. A
    // single slash opens an escape, and if no known class follows, its content is dropped up to
    // the closing slash.
    struct Case {
        std::string text;
        std::vector<std::string> drawn;
    } cases[] = {
        {"a//b", {"a/", "b"}},
        {"x/ab/y", {"x", "y"}},
        {"a/", {"a"}},
        {"a//#Ub", {"a"}},  // the b stands inside an unclosed escape
        {"/%/z", {"z"}},    // a class without commands
        {"/", {}},
        {"//", {"/"}},
        {"///", {"/", "/"}},  // the second slash pairs with the third as well
        {"ab", {"ab"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> drawn;
        for (const auto& seg : Draw(c.text)) drawn.push_back(seg.text);
        EXPECT_EQ(drawn, c.drawn) << c.text;
    }
    // Before a class character the double slash draws no slash: it leads into the escape, and the
    // b is raised by 6 at height 16.
    const auto raised = Draw("a//#U/b");
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1].text, "b");
    EXPECT_EQ(raised[1].y, 94);
    EXPECT_EQ(raised[1].height, 16);
}

TEST_F(MarkupFixture, DoubleSlashChainsEscapes) {
    // Two subscripts with no text between them give the same height and y as when a piece stands
    // between: 100 + 8 + 6 = 114.
    const auto s = Draw("U/#D//#D/1");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].text, "1");
    EXPECT_EQ(s[1].height, 13);
    EXPECT_EQ(s[1].y, 114);
}

TEST_F(MarkupFixture, StylesAccumulateAndSeveralCommandsInOneEscape) {
    page.Clear();
    page.SetFontHeight(20);
    page.SetTextJustify(0);
    // Styles add up until '-' clears them all, the underline set in an earlier escape included.
    // Heights are separate from styles, so clearing a style does not end a superscript.
    page.MarkupText(100, 100, "a/&B/b/&I/c/&-/d/&U#U/e/&S-X/f");
    page.RenderPage(0);
    const auto t = canvas.OfKind("TextOut");
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].Font.Style, 0);
    EXPECT_EQ(t[1].Font.Style, fsBold);
    EXPECT_EQ(t[2].Font.Style, fsBold | fsItalic);
    EXPECT_EQ(t[3].Font.Style, 0);
    EXPECT_EQ(t[4].Font.Style, fsUnderline);
    EXPECT_EQ(t[4].Font.Height, 16);  // class switched inside the escape
    EXPECT_EQ(t[5].Font.Style, 0);    // S then '-' clears; X is no command
}

TEST_F(MarkupFixture, CentredBlock) {
    const auto s = Draw("I/#D/12/#-/ =", tjCenter | tjMiddle);
    const int32_t W = Width("I", 20) + Width("12", 16) + Width(" =", 20);
    // The block's height is that of the starting font. The subscript reaches 8 + 16 = 24 below the
    // top, but this does not move the centring.
    const int32_t H = 20;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].x, 100 - W / 2);
    EXPECT_EQ(s[0].y, 100 - H / 2);
    EXPECT_EQ(s[1].y, 100 - H / 2 + 8);
    EXPECT_EQ(s[2].y, 100 - H / 2);  // "/#-/" returns to the justified line
}

TEST_F(MarkupFixture, JustifyBitsApplyTogether) {
    // A justification replayed as [tjLeft, tjRight]: the right offset still applies.
    const auto s = Draw("abcd", tjLeft | tjRight | tjBottom);
    ASSERT_EQ(s.size(), 1u);
    // The left bit adds no offset, so right decides x: 100 - 4 * 10 = 60. Bottom lifts the text by
    // its height of 20.
    EXPECT_EQ(s[0].x, 100 - Width("abcd", 20));
    EXPECT_EQ(s[0].y, 80);
}

TEST_F(MarkupFixture, FontRestoredAfterUnclosedEscapes) {
    page.Clear();
    page.SetFontHeight(20);
    page.SetFontStyle(fsItalic);
    page.SetFontRotate(30);
    page.SetTextJustify(0);
    page.MarkupText(100, 100, "a/#U$S&B/b");
    page.RenderPage(0);
    // The font of the first operation, drawn before an escape has changed anything, is what the
    // canvas must hold again afterwards. With no operations a default font is used instead of
    // reading an empty list. Escapement counts tenths of a degree, hence 300 for 30.
    const TFont before = canvas.Ops.empty() ? TFont{} : canvas.Ops[0].Font;
    EXPECT_EQ(before.Escapement, 300);
    EXPECT_EQ(canvas.Font, before);
    const auto t = canvas.OfKind("TextOut");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].Font.Name, "Symbol");
    // The bold escape adds to the italic set as a page property rather than replacing it.
    EXPECT_EQ(t[1].Font.Style, fsItalic | fsBold);
}

TEST_F(MarkupFixture, StartsFromCanvasStateOfPreviousCommands) {
    page.Clear();
    page.SetFontColor(0xFF);
    page.SetBrushStyle(bsClear);
    page.SetFontHeight(20);
    page.SetTextJustify(0);
    page.MarkupText(100, 100, "a");
    // If the markup text left a changed font behind, this plain text would be drawn with it.
    page.TextOut(100, 100, "b");  // the plain text after it sees the same font
    page.RenderPage(0);
    const auto t = canvas.OfKind("TextOut");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Font, t[1].Font);
    EXPECT_EQ(t[0].Font.Color, 0xFFu);
    EXPECT_EQ(t[0].Brush.Style, bsClear);
}

}  // namespace

namespace {

// The parser alone, without a canvas: segments and commands in layout order.
TEST(MarkupParser, SegmentsAndCommands) {
    using enum TMarkupCommand;
    // Items are compared whole, so the part an item does not use is left at its empty value: the
    // command in a text item, the text in a command item.
    auto T = [](const char* s) { return TMarkupItem{true, s, {}}; };
    auto C = [](TMarkupCommand c) { return TMarkupItem{false, {}, c}; };
    struct Case {
        const char* text;
        std::vector<TMarkupItem> items;
    };
    // The meaning of '-' depends on the class in force: BaseLine after #, PlainStyle after &,
    // BaseFace after $. Commands in an unclosed escape still count, but the text after them is
    // lost.
    const Case cases[] = {
        {"plain", {T("plain")}},
        {"U/#D/X/#D/1/#-/ =",
         {T("U"), C(Subscript), T("X"), C(Subscript), T("1"), C(BaseLine), T(" =")}},
        // A double slash before a class character chains two escapes.
        {"U/#D/X//#D/1", {T("U"), C(Subscript), T("X"), C(Subscript), T("1")}},
        {"a//b", {T("a/"), T("b")}},
        {"x/ab/y", {T("x"), T("y")}},
        {"a/", {T("a")}},
        {"a//#U/b", {T("a"), C(Superscript), T("b")}},
        {"a//#Ub", {T("a"), C(Superscript)}},  // unclosed: the b stands in the escape
        {"/&BI#U/x", {C(Bold), C(Italic), C(Superscript), T("x")}},
        {"/&-S/x/$SWT-/y",
         {C(PlainStyle), C(StrikeOut), T("x"), C(Symbol), C(Wingdings), C(Times), C(BaseFace),
          T("y")}},
        {"/%Q/a/@B/b/&Z/c", {T("a"), T("b"), T("c")}},  // no commands: letters dropped
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseMarkup(c.text), c.items) << c.text;
}

}  // namespace

// Names are drawn as typed wherever they stand: after plain text, after an escape, before one
// and at the end.
TEST_F(MarkupFixture, LiteralUserText) {
    // Chosen to look like markup: lone and repeated slashes, whole escapes, class characters
    // alone, slashes at either end, and an empty name.
    const std::string names[] = {"1",   "/",   "//",  "a/b",    "a//b", "/#U/x", "x/#D",  "a/",
                                 "/%/", "//#", "&/&", "@//$S/", "",     "a///b", "/a/b/", "#"};
    const std::pair<std::string, std::string> contexts[] = {
        {"R/#D/", ""}, {"R/#D/", "/#-/ ="}, {"R/#D/", " /#-/="}, {"x", "y"}, {"", ""}};
    for (const std::string& name : names)
        for (const auto& [before, after] : contexts) {
            // Pieces are joined before comparing, because a slash drawn as text ends its piece and
            // a name may arrive in several.
            std::string drawn;
            for (const auto& seg : Draw(before + MarkupLiteral(name) + after)) drawn += seg.text;
            std::string want = before == "R/#D/" ? "R" : before;
            // The expected text is what remains once the surrounding escapes are taken out: both
            // endings that return to the base line show as " =", with the space before or after
            // the escape.
            want += name + (after == "/#-/ =" ? " =" : after == " /#-/=" ? " =" : after);
            EXPECT_EQ(drawn, want) << before << "|" << name << "|" << after;
        }
    // Control characters, tab, newline and 0x7F here, become '?', one for one, while the byte 0xB3
    // passes unchanged.
    EXPECT_EQ(MarkupLiteral(std::string("a\tb\x7F\n\xB3", 6)), "a?b??\xB3");
    // The name stays a subscript: a slash in it does not end the escape's effect.
    const auto segs = Draw("R/#D/" + MarkupLiteral("a/b") + "/#-/ =");
    for (const auto& seg : segs)
        if (seg.text != "R" && seg.text != " =") {
            // 20 reduced once. A height of 20 would mean the slash had ended the subscript, and 13
            // that it had been applied twice.
            EXPECT_EQ(seg.height, 16) << seg.text;
        }
}
