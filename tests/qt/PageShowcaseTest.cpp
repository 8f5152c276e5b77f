// Every command kind and every markup escape replayed through the Qt canvas onto a board-sized
// image, saved as PNG for a look by eye (page_showcase.png in the build directory).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include "page/LumoPage.h"
#include "platform/Bitmap.h"
#include "qt/QtCanvas.h"
#include "qt/QtPrinter.h"

namespace {

bool InkIn(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != 0xFFFFFFFF) return true;
    return false;
}

void RecordShowcase(TLumoPage& page, TBitmap& picture) {
    picture.Width = 32;
    picture.Height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x)
            picture.Pixels.push_back(uint32_t(x * 8) | (uint32_t(y * 32) << 8) | 0x800000u);

    // Grid crosses, as the board's page 0 draws them.
    page.SetPenWidth(0);
    for (int i = 0; i <= 10; ++i) {
        page.Line(i * 16 - 1, -20, i * 16 + 1.01L, -20);
        page.Line(i * 16, -21, i * 16, -18.99L);
    }
    page.SetPenWidth(0.35L);
    page.SetPenColor(0x808080);
    page.SetBrushStyle(bsClear);
    page.Rectangle(-1.5L, -1.5L, 161.5L, 113.5L);
    page.StretchBitmap(0, -10, 30, -5, &picture);
    page.StretchBitmap(130, -10, 160, -5, &picture);
    page.SetTextJustify(tjCenter | tjMiddle);
    page.SetFontStyle(fsBold | fsUnderline);
    page.SetFontHeight(5);
    page.TextOut(80, -7.5L, "ROZWI\xA5ZYWANIE OBWOD\xD3W ELEKTRYCZNYCH");
    page.SetFontStyle(0);

    page.SetPenColor(0);
    page.SetBrushStyle(bsSolid);
    page.SetBrushColor(0x00C0FF);
    page.Rectangle(2, 2, 22, 14);
    page.SetBrushStyle(bsDiagCross);
    page.SetBrushColor(0xFF0000);
    page.Rectangle(26, 2, 46, 14);
    page.SetBrushStyle(bsSolid);
    page.SetBrushColor(0);
    page.Ellipse(55, 8, 0.5L);
    page.SetBrushColor(0x00FF00);
    page.Ellipse(68, 8, 6);
    page.SetPenWidth(0.7L);
    page.SetPenColor(0x0000FF);
    page.Arc(78, 2, 90, 14, 90, 8, 78, 8);
    page.SetPenWidth(0);
    page.SetPenStyle(psDash);
    page.Line(95, 2, 120, 14);
    page.SetPenStyle(psSolid);
    page.SetBrushColor(0xFF00FF);
    page.Polygon({{125, 14}, {135, 2}, {145, 14}});
    page.SetPenMode(pmXor);
    page.SetPenColor(0xFFFFFF);
    page.SetBrushStyle(bsClear);
    page.Rectangle(130, 6, 140, 12);
    page.SetPenMode(pmCopy);
    page.SetPenColor(0);

    // Plain text: justification and rotation.
    page.SetFontHeight(4);
    page.SetBrushStyle(bsSolid);
    page.SetBrushColor(0xC0FFC0);
    page.SetTextJustify(tjLeft | tjTop);
    page.TextOut(2, 20, "lewo/g\xF3ra \xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
    page.SetTextJustify(tjRight | tjBottom);
    page.TextOut(158, 30, "prawo/d\xF3\xB3");
    page.SetTextJustify(tjCenter | tjMiddle);
    page.SetFontRotate(90);
    page.TextOut(150, 70, "obr\xF3t 90");
    page.SetFontRotate(0);
    page.SetBrushStyle(bsClear);

    // Markup, one line per escape class.
    page.SetTextJustify(tjLeft | tjTop);
    page.SetFontHeight(6);
    page.MarkupText(2, 34, "U/#D/X/#D/1/#-/ = 12.000 V   x/#U/2/#-/ + y/#UU/n");
    page.MarkupText(2, 44, "R/#D/12/#-/  C/#D/a/#-/  I/#D/3/#-/ = 4.700/$S/m/$-/A  Z = 5 /$S/W");
    page.MarkupText(2, 54, "/$S/w/$-/ = 314 Hz  /$S/y/$-/ = 45/#U/g  /$S/abgdj/$-/");
    page.MarkupText(
        2, 64,
        "/&B/gruby /&I/kursywa/&-/ zwyk\xB3y /&U/podkre\x9Cl/&-/ /&S/skre\x9Cl/&-/ /&BI#U/ba");
    page.MarkupText(2, 74, "a//b  x/ab/y  /$T/Times New Roman/$-/  /$W/abc/$-/ /%/ /@/ koniec");
    page.SetFontColor(0x0000FF);
    page.SetTextJustify(tjCenter | tjTop);
    page.MarkupText(80, 86, "/&B/wy\x9Crodkowany U/#D/X/#D/E1/#-/ = 1.000 k/$S/W");
    page.SetFontColor(0);
    page.SetTextJustify(tjRight | tjTop);
    page.MarkupText(158, 96, "do prawej I/#D/10/#-/ = -0.250 A");
}

TEST(PageShowcase, EveryCommandAndEscape) {
    QImage img(630, 420, QImage::Format_RGB32);
    img.fill(Qt::white);
    TQtCanvas canvas(&img);
    TLumoPage page;
    page.canvas = &canvas;
    page.WorldRect = TRect{0, 0, 210, 140};
    page.MarginRect = TRect{25, 25, 175, 267};
    page.ScreenRect = page.ScreenOffset = TRect{0, 0, 631, 421};
    page.SelectOutput(0);
    TBitmap picture;
    RecordShowcase(page, picture);

    page.Show(0);
    canvas.Finish();
    const QString out = QString(AMPERNIK_BINARY_DIR) + "/page_showcase.png";
    ASSERT_TRUE(img.save(out));

    // (0, 0) mm is pixel (75, 75); 3 pixels per millimetre.
    EXPECT_TRUE(InkIn(img, QRect(81, 81, 50, 30)));     // the filled rectangle
    EXPECT_TRUE(InkIn(img, QRect(75, 45, 80, 12)));     // the picture above the frame
    EXPECT_TRUE(InkIn(img, QRect(81, 177, 300, 20)));   // the first markup line
    EXPECT_FALSE(InkIn(img, QRect(560, 360, 60, 50)));  // outside the frame nothing
}

}  // namespace

namespace {

// The same page on an A4 sheet of a PDF, rasterised (page_showcase_print-1.png) for a look.
TEST(PageShowcase, PrintedSheet) {
    QImage img(10, 10, QImage::Format_RGB32);
    TQtCanvas canvas(&img);
    TQtPrinter printer;
    const QString pdf = QString(AMPERNIK_BINARY_DIR) + "/page_showcase_print.pdf";
    QFile::remove(pdf);
    printer.SetPdfOutput(pdf);
    TLumoPage page;
    page.canvas = &canvas;
    page.printer = &printer;
    page.MarginRect = TRect{25, 25, 175, 267};
    TBitmap picture;
    RecordShowcase(page, picture);
    page.WorldRect = TRect{0, 0, 210, 297};
    page.Print({0}, false);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start("pdftoppm", {"-r", "100", "-png", pdf, pdf.left(pdf.size() - 4)});
    ASSERT_TRUE(p.waitForFinished(60000));
    QImage sheet(pdf.left(pdf.size() - 4) + "-1.png");
    ASSERT_FALSE(sheet.isNull());
    // The frame's top-left corner at (23.5, 23.5) mm is at about (93, 93) at 100 dpi.
    bool ink = false;
    for (int y = 88; y < 98; ++y)
        for (int x = 88; x < 98; ++x) ink |= qGray(sheet.pixel(x, y)) < 200;
    EXPECT_TRUE(ink);
}

}  // namespace
