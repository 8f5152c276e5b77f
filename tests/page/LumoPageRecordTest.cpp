/*
 * Checks what a TLumoPage stores when it is drawn on, without rendering anything. Drawing calls
 * and property setters append a record, a numeric code with packed bytes, to the current page; the
 * tests read those bytes back at fixed offsets. The first group covers the page list, which grows,
 * shrinks and moves the current page, and the second covers the record layouts. A change to a
 * code, a length or an offset here is a change of the recorded format.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "page/LumoPage.h"
#include "platform/Bitmap.h"
#include "platform/Extended80.h"

namespace {

// Reads a 10-byte number starting at a byte offset, so consecutive coordinates lie at 0, 10, 20
// and so on. The caller checks the record's length first, as nothing is checked here.
Extended ExtAt(const TPgEl& el, size_t at) {
    return DecodeExtended80(el.Data.data() + at);
}

uint32_t U32At(const TPgEl& el, size_t at) {
    uint32_t v = 0;
    // Copied rather than read through a pointer, since offsets such as 20 or 25 in a byte array
    // need not be aligned for a 32-bit value.
    std::memcpy(&v, el.Data.data() + at, 4);
    return v;
}

// Returns the page's own list, not a copy. Recording another command on that page can move the
// elements, so a reference to one of them must be fetched again afterwards.
const std::vector<TPgEl>& Els(const TLumoPage& p, int32_t page) {
    return p.Pages()[static_cast<size_t>(page)].Elements;
}

TEST(LumoPagePages, Construction) {
    TLumoPage p;
    EXPECT_EQ(p.PageCount(), 1);
    EXPECT_TRUE(Els(p, 0).empty());
    EXPECT_EQ(p.PageNumber(), 0);
    EXPECT_EQ(p.FontName(), "Courier New CE");
    EXPECT_EQ(p.FontHeight(), 10);
    EXPECT_EQ(p.FontSize(), 10);
    EXPECT_EQ(p.PenMode(), pmCopy);
    EXPECT_EQ(p.BrushStyle(), bsSolid);
    // Zero is the starting value only; setting 0 through SetTextJustify stores left and top
    // instead, as JustifyNormalisation shows.
    EXPECT_EQ(p.TextJustify(), 0);
    EXPECT_EQ(p.PrintSettings.Copies, 1);
    EXPECT_TRUE(p.PrintSettings.ColorPrinter);
    EXPECT_EQ(p.WorldRect, TRect{});
}

TEST(LumoPagePages, Management) {
    TLumoPage p;
    p.Clear();
    p.NewPage();
    p.NewPage();
    // The page list starts with one page, so three calls give four pages and the last, number 3,
    // is current.
    p.NewPage();
    EXPECT_EQ(p.PageCount(), 4);
    EXPECT_EQ(p.PageNumber(), 3);

    // NewPage onto an existing page keeps its commands.
    p.SetPageNumber(2);
    p.Line(0, 0, 1, 1);
    p.SetPageNumber(1);
    p.NewPage();
    EXPECT_EQ(p.PageNumber(), 2);
    p.Line(1, 1, 2, 2);
    EXPECT_EQ(Els(p, 2).size(), 2u);

    TLumoPage q;
    q.NewPage();  // two pages
    // Choosing a page past the end creates the pages up to it: from two pages, number 5 makes six.
    q.SetPageNumber(5);
    EXPECT_EQ(q.PageCount(), 6);
    for (int i = 2; i <= 5; ++i) EXPECT_TRUE(Els(q, i).empty());
    q.SetPageNumber(-3);  // ignored
    EXPECT_EQ(q.PageNumber(), 5);
}

TEST(LumoPagePages, DeleteLastPage) {
    // Five pages become four. A current page that was the deleted one moves to the new last page,
    // 3; an earlier one, 1, stays current.
    struct Case {
        int32_t current, expected;
    } cases[] = {{4, 3}, {1, 1}};
    for (const auto& c : cases) {
        TLumoPage p;
        p.SetPageNumber(4);
        p.SetPageNumber(c.current);
        p.DeleteLastPage();
        EXPECT_EQ(p.PageCount(), 4);
        EXPECT_EQ(p.PageNumber(), c.expected);
    }
    // The list never drops below one page: deleting the sole page empties it instead.
    TLumoPage one;
    one.Line(0, 0, 1, 1);
    one.DeleteLastPage();
    EXPECT_EQ(one.PageCount(), 1);
    EXPECT_TRUE(Els(one, 0).empty());
    EXPECT_EQ(one.PageNumber(), 0);
}

// Pages made again after deleted ones start empty, and the commands recorded on them are
// their own, short or long (a long text).
TEST(LumoPagePages, NewPagesAfterDeletedOnesStartEmpty) {
    TLumoPage p;
    p.SetPageNumber(3);
    // Fills the page with many short records and a long one before deleting it, so that anything
    // left over would show when the page number is used again.
    for (int i = 0; i < 50; ++i) p.Line(i, 0, i, 1);
    p.TextOut(1, 2, std::string(100, 'x'));
    p.DeleteLastPage();
    p.DeleteLastPage();
    EXPECT_EQ(p.PageCount(), 2);
    p.SetPageNumber(3);
    EXPECT_TRUE(Els(p, 2).empty());
    EXPECT_TRUE(Els(p, 3).empty());
    p.TextOut(5, 6, std::string(80, 'y'));
    p.Rectangle(1, 2, 3, 4);
    ASSERT_EQ(Els(p, 3).size(), 2u);
    const TPgEl& text = Els(p, 3)[0];
    // A text record has 25 bytes before its characters: two coordinates of 10, a 4-byte length and
    // one more byte.
    ASSERT_EQ(text.Data.size(), 25u + 80u);
    EXPECT_EQ(ExtAt(text, 0), 5);
    EXPECT_EQ(std::string(text.Data.begin() + 25, text.Data.end()), std::string(80, 'y'));
    EXPECT_EQ(ExtAt(Els(p, 3)[1], 30), 4);
}

TEST(LumoPagePages, ClearAndClearPagesKeepProperties) {
    TLumoPage p;
    p.SetFontHeight(4);
    p.SetPageNumber(2);
    p.Line(0, 0, 1, 1);
    p.SetPageNumber(1);
    p.Line(0, 0, 1, 1);
    // Clearing pages empties them in place, so neither the count nor the current page changes and
    // page 1 keeps its line. Clear further down goes back to a single page but leaves the font
    // height alone.
    p.ClearPages({2, 0, 9});  // 9 does not exist: ignored
    EXPECT_EQ(p.PageCount(), 3);
    EXPECT_EQ(p.PageNumber(), 1);
    EXPECT_TRUE(Els(p, 0).empty());
    EXPECT_EQ(Els(p, 1).size(), 1u);
    EXPECT_TRUE(Els(p, 2).empty());
    p.Clear();
    EXPECT_EQ(p.PageCount(), 1);
    EXPECT_EQ(p.PageNumber(), 0);
    EXPECT_EQ(p.FontHeight(), 4);
}

TEST(LumoPageRecord, TextOutLayout) {
    TLumoPage p;
    p.TextOut(10, 20, "AB");
    ASSERT_EQ(Els(p, 0).size(), 1u);
    const TPgEl& el = Els(p, 0)[0];
    EXPECT_EQ(el.Code, 2);
    // 10 + 10 + 4 + 1 bytes, then the two characters.
    ASSERT_EQ(el.Data.size(), 27u);
    EXPECT_EQ(ExtAt(el, 0), 10);
    EXPECT_EQ(ExtAt(el, 10), 20);
    EXPECT_EQ(U32At(el, 20), 2u);
    EXPECT_EQ(el.Data[24], 0);
    EXPECT_EQ(el.Data[25], 'A');
    EXPECT_EQ(el.Data[26], 'B');
    // The extended bytes are the 10-byte x87 layout: 10 = 1.25 * 2^3.
    const uint8_t ten[10] = {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40};
    EXPECT_EQ(std::memcmp(el.Data.data(), ten, 10), 0);

    // Empty texts, plain or markup, record nothing. The markup text below is stored unparsed: 25 +
    // 6 characters = 31 bytes.
    p.TextOut(1, 2, "");
    p.MarkupText(1, 2, "");
    EXPECT_EQ(Els(p, 0).size(), 1u);
    p.MarkupText(1, 2, "I/#D/1");
    EXPECT_EQ(Els(p, 0)[1].Code, 3);
    EXPECT_EQ(Els(p, 0)[1].Data.size(), 31u);
}

TEST(LumoPageRecord, DrawingLayouts) {
    TLumoPage p;
    TBitmap picture;  // only the reference is kept
    const TBitmap* bmp = &picture;
    p.Rectangle(1, 2, 3, 4);
    p.Line(5, 6, 7, 8);
    p.StretchBitmap(1, 2, 3, 4, bmp);
    p.Ellipse(1, 2, 0.5L);
    p.Arc(1, 2, 3, 4, 5, 6, 7, 8);
    p.Polygon({{1, 2}, {3, 4}, {5, 6}});
    p.Polygon({});
    // Lengths follow from 10 bytes a number: four coordinates take 40, the bitmap's record 4 more,
    // an arc's eight take 80. A polygon has 5 bytes before its points of 20 each, so three points
    // make 65 and none leaves 5; unlike an empty text, an empty polygon is still recorded.
    struct Want {
        int32_t code;
        size_t len;
    } want[] = {{1, 40}, {5, 40}, {8, 44}, {9, 30}, {10, 80}, {11, 65}, {11, 5}};
    const auto& els = Els(p, 0);
    ASSERT_EQ(els.size(), std::size(want));
    for (size_t i = 0; i < els.size(); ++i) {
        EXPECT_EQ(els[i].Code, want[i].code) << i;
        EXPECT_EQ(els[i].Data.size(), want[i].len) << i;
    }
    EXPECT_EQ(ExtAt(els[0], 30), 4);
    EXPECT_EQ(ExtAt(els[1], 0), 5);
    EXPECT_EQ(els[2].Bitmap, bmp);
    EXPECT_EQ(ExtAt(els[3], 20), 0.5L);
    EXPECT_EQ(ExtAt(els[4], 70), 8);
    EXPECT_EQ(U32At(els[5], 0), 3u);
    EXPECT_EQ(els[5].Data[4], 0);
    // The third point starts after the 5 leading bytes and two points of 20.
    EXPECT_EQ(ExtAt(els[5], 5 + 40), 5);
    EXPECT_EQ(ExtAt(els[5], 5 + 50), 6);
    EXPECT_EQ(U32At(els[6], 0), 0u);
}

TEST(LumoPageRecord, PropertyCodes) {
    TLumoPage p;
    p.SetFontStyle(fsBold | fsUnderline);
    p.SetFontColor(0x123456);
    p.SetFontWidth(1.5L);
    p.SetFontHeight(5);
    p.SetFontSize(6);
    p.SetFontPitch(fpFixed);
    p.SetFontWeight(700);
    p.SetFontCharset(238);
    p.SetFontRotate(90);
    p.SetPenColor(0xFF);
    p.SetPenWidth(0.18L);
    p.SetPenMode(pmXor);
    p.SetPenStyle(psDot);
    p.SetBrushColor(0xFFFFFF);
    p.SetBrushStyle(bsClear);
    p.SetBrushStyle(bsClear);  // the same value records again
    // One row per setter call, in call order. Rows of length 10 carry a 0 that is not compared;
    // two of those numbers are checked after the loop.
    struct Want {
        int32_t code;
        size_t len;
        uint32_t first;  // first byte, or first 32 bits for the 4-byte ones
    } want[] = {{101, 1, 5},  {102, 4, 0x123456}, {104, 10, 0},  {105, 10, 0},
                {106, 10, 0}, {107, 1, 2},        {108, 4, 700}, {109, 1, 238},
                {110, 10, 0}, {151, 4, 0xFF},     {152, 10, 0},  {153, 1, 14},
                {154, 1, 2},  {181, 4, 0xFFFFFF}, {182, 1, 1},   {182, 1, 1}};
    const auto& els = Els(p, 0);
    ASSERT_EQ(els.size(), std::size(want));
    for (size_t i = 0; i < els.size(); ++i) {
        EXPECT_EQ(els[i].Code, want[i].code) << i;
        // Stops the test on a wrong length, because the reads below would otherwise run past the
        // end of the record.
        ASSERT_EQ(els[i].Data.size(), want[i].len) << i;
        if (want[i].len == 1) {
            EXPECT_EQ(els[i].Data[0], want[i].first) << i;
        } else if (want[i].len == 4) {
            EXPECT_EQ(U32At(els[i], 0), want[i].first) << i;
        }
    }
    EXPECT_EQ(ExtAt(els[2], 0), 1.5L);
    // 0.18 has no exact binary form, so equality with the long double literal shows that neither
    // the record nor the property rounded it to a shorter type.
    EXPECT_EQ(ExtAt(els[10], 0), 0.18L);
    EXPECT_EQ(p.PenWidth(), 0.18L);
    EXPECT_EQ(p.FontWeight(), 700);
}

TEST(LumoPageRecord, JustifyNormalisation) {
    // A missing horizontal bit becomes left and a missing vertical one becomes top; bits that are
    // given stay, even left and right together. The property and the recorded byte both hold the
    // completed value.
    struct Case {
        TJustify in, out;
    } cases[] = {{tjCenter, tjCenter | tjTop},
                 {0, tjLeft | tjTop},
                 {tjRight | tjBottom, tjRight | tjBottom},
                 {tjLeft | tjRight, tjLeft | tjRight | tjTop},
                 {tjMiddle, tjLeft | tjMiddle}};
    for (const auto& c : cases) {
        TLumoPage p;
        p.SetTextJustify(c.in);
        EXPECT_EQ(p.TextJustify(), c.out);
        ASSERT_EQ(Els(p, 0).size(), 1u);
        EXPECT_EQ(Els(p, 0)[0].Code, 201);
        EXPECT_EQ(Els(p, 0)[0].Data[0], c.out);
    }
}

TEST(LumoPageRecord, FontNameCutTo31) {
    TLumoPage p;
    const std::string name(40, 'x');
    p.SetFontName(name);
    // The property keeps all 40 characters; the cut applies to the record, which is one length
    // byte and 31 characters.
    EXPECT_EQ(p.FontName(), name);
    const TPgEl& el = Els(p, 0)[0];
    EXPECT_EQ(el.Code, 103);
    ASSERT_EQ(el.Data.size(), 32u);
    EXPECT_EQ(el.Data[0], 31);
    EXPECT_EQ(std::string(el.Data.begin() + 1, el.Data.end()), std::string(31, 'x'));
    p.SetFontName("Symbol");
    const TPgEl& el2 = Els(p, 0)[1];
    EXPECT_EQ(el2.Data[0], 6);
    EXPECT_EQ(std::string(el2.Data.begin() + 1, el2.Data.begin() + 7), "Symbol");
}

TEST(LumoPageRecord, AppendsToCurrentPage) {
    TLumoPage p;
    p.SetPageNumber(2);
    p.Rectangle(0, 0, 1, 1);
    p.SetPenColor(1);
    EXPECT_TRUE(Els(p, 0).empty());
    EXPECT_EQ(Els(p, 2).size(), 2u);
}

}  // namespace
