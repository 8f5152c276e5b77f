#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <climits>

#include "platform/Bitmap.h"
#include "qt/QtBitmap.h"
#include "qt/QtCanvas.h"
#include "qt/QtFonts.h"

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

struct Surface {
    QImage img;
    TQtCanvas canvas;
    explicit Surface(int w, int h) : img(w, h, QImage::Format_RGB32), canvas(&img) {
        img.fill(Qt::white);
    }
    QRgb At(int x, int y) {
        canvas.Finish();
        return img.pixel(x, y);
    }
    // The bounding box of all non-white pixels.
    QRect Ink() {
        canvas.Finish();
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != White) r |= QRect(x, y, 1, 1);
        return r;
    }
};

TEST(QtCanvas, RectangleCoversBoxWithoutRightAndBottomEdge) {
    Surface s(12, 10);
    s.canvas.Brush.Color = 0x0000FF;  // red
    s.canvas.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(s.Ink(), QRect(QPoint(2, 2), QPoint(7, 5)));
    EXPECT_EQ(s.At(2, 2), Black);
    EXPECT_EQ(s.At(7, 5), Black);
    EXPECT_EQ(s.At(7, 3), Black);
    EXPECT_EQ(s.At(4, 3), 0xFFFF0000u);  // the inside is the brush

    Surface n(12, 10);  // without a pen the fill covers the same box
    n.canvas.Pen.Style = psClear;
    n.canvas.Rectangle(8, 6, 2, 2);  // corners in any order
    EXPECT_EQ(n.Ink(), QRect(QPoint(2, 2), QPoint(7, 5)));
}

TEST(QtCanvas, EllipseBox) {
    Surface s(16, 16);
    s.canvas.Brush.Style = bsClear;
    s.canvas.Ellipse(2, 3, 13, 12);
    EXPECT_EQ(s.Ink(), QRect(QPoint(2, 3), QPoint(12, 11)));
    EXPECT_EQ(s.At(7, 7), White);  // hollow with a clear brush
    Surface f(16, 16);
    f.canvas.Ellipse(2, 3, 13, 12);
    EXPECT_EQ(f.At(7, 7), Black);
    EXPECT_EQ(f.At(2, 3), White);  // the corner lies outside the ellipse
}

TEST(QtCanvas, LineLeavesOutItsEndPoint) {
    struct Case {
        QPoint a, b, lastIn;
    } cases[] = {{{1, 1}, {6, 1}, {5, 1}},
                 {{6, 3}, {1, 3}, {2, 3}},
                 {{2, 0}, {2, 7}, {2, 6}},
                 {{0, 0}, {5, 5}, {4, 4}}};
    for (const auto& c : cases) {
        Surface s(10, 10);
        s.canvas.MoveTo(c.a.x(), c.a.y());
        s.canvas.LineTo(c.b.x(), c.b.y());
        EXPECT_EQ(s.At(c.a.x(), c.a.y()), Black);
        EXPECT_EQ(s.At(c.lastIn.x(), c.lastIn.y()), Black) << c.b.x() << "," << c.b.y();
        EXPECT_EQ(s.At(c.b.x(), c.b.y()), White) << c.b.x() << "," << c.b.y();
    }
    Surface z(10, 10);
    z.canvas.MoveTo(4, 4);
    z.canvas.LineTo(4, 4);
    EXPECT_TRUE(z.Ink().isNull());
}

TEST(QtCanvas, PenWidthAndModes) {
    Surface s(20, 20);
    s.canvas.Pen.Width = 5;
    s.canvas.MoveTo(2, 10);
    s.canvas.LineTo(17, 10);
    EXPECT_EQ(s.At(10, 8), Black);
    EXPECT_EQ(s.At(10, 12), Black);
    EXPECT_EQ(s.At(10, 14), White);

    Surface x(10, 10);
    x.canvas.Pen.Mode = pmXor;
    x.canvas.Pen.Color = 0xFFFFFF;
    x.canvas.MoveTo(1, 5);
    x.canvas.LineTo(8, 5);
    EXPECT_EQ(x.At(4, 5), Black);  // white xor white
    x.canvas.MoveTo(1, 5);
    x.canvas.LineTo(8, 5);
    EXPECT_TRUE(x.Ink().isNull());  // drawn twice, gone

    Surface nop(10, 10);
    nop.canvas.Pen.Mode = pmNop;
    nop.canvas.Rectangle(1, 1, 8, 8);
    EXPECT_TRUE(nop.Ink().isNull());
}

TEST(QtCanvas, ArcRunsCounterClockwise) {
    Surface s(24, 24);
    // From the ray to the right to the ray to the left: the upper half.
    s.canvas.Arc(1, 1, 22, 22, 22, 11, 0, 11);
    const QRect ink = s.Ink();
    EXPECT_EQ(ink.top(), 1);
    EXPECT_LE(ink.bottom(), 12);
    EXPECT_EQ(s.At(11, 1), Black);
    Surface l(24, 24);  // the other way round: the lower half
    l.canvas.Arc(1, 1, 22, 22, 0, 11, 22, 11);
    EXPECT_GE(l.Ink().top(), 10);
    EXPECT_EQ(l.Ink().bottom(), 21);
    Surface full(24, 24);  // equal rays: the whole ellipse
    full.canvas.Arc(1, 1, 22, 22, 22, 11, 22, 11);
    EXPECT_EQ(full.Ink(), QRect(QPoint(1, 1), QPoint(21, 21)));  // the ellipse's own box
}

TEST(QtCanvas, TextCellWithSolidBackground) {
    Surface s(120, 60);
    s.canvas.Font.Height = 20;
    s.canvas.Brush.Color = 0x00FFFF;  // yellow
    const TSize ext = s.canvas.TextExtent("Ab");
    EXPECT_EQ(ext.cy, 20);
    EXPECT_GT(ext.cx, 10);
    s.canvas.TextOut(10, 15, "Ab");
    EXPECT_EQ(s.Ink(), QRect(10, 15, ext.cx, 20));
    EXPECT_EQ(s.At(10, 15), 0xFFFFFF00u);
    EXPECT_EQ(s.At(10 + ext.cx - 1, 34), 0xFFFFFF00u);
    // Some glyph ink is dark.
    bool dark = false;
    for (int y = 15; y < 35; ++y)
        for (int x = 10; x < 10 + ext.cx; ++x) dark |= qGray(s.img.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);

    Surface c(120, 60);
    c.canvas.Font.Height = 20;
    c.canvas.Brush.Style = bsClear;
    c.canvas.TextOut(10, 15, "Ab");
    const QRect ink = c.Ink();
    EXPECT_TRUE(QRect(10, 15, ext.cx, 20).contains(ink)) << ink.x() << " " << ink.y();
    EXPECT_EQ(c.At(10, 15), White);
}

TEST(QtCanvas, CellHeightFollowsTheFontHeight) {
    Surface s(10, 10);
    for (int h : {8, 10, 13, 16, 20, 37}) {
        s.canvas.Font.Height = h;
        EXPECT_EQ(s.canvas.TextHeight("Xy"), h);
    }
    s.canvas.Font.Height = -30;  // a character height: the cell is larger
    EXPECT_GT(s.canvas.TextHeight("X"), 30);
}

TEST(QtCanvas, RotatedTextRunsUpwards) {
    Surface s(80, 120);
    s.canvas.Font.Height = 20;
    s.canvas.Font.Escapement = 900;
    s.canvas.Brush.Style = bsClear;
    const int32_t w = s.canvas.TextWidth("Hello");
    s.canvas.TextOut(30, 100, "Hello");
    const QRect ink = s.Ink();
    EXPECT_GE(ink.left(), 29);
    EXPECT_LE(ink.right(), 30 + 20);
    EXPECT_LE(ink.bottom(), 100);
    EXPECT_GE(ink.top(), 100 - w - 1);
    EXPECT_GT(ink.height(), w / 2);
}

QImage Glyph(const std::string& font, const std::string& text, bool viaQt = false) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (viaQt) {
        QPainter p(&img);
        QFont f("Liberation Sans");
        f.setPixelSize(24);
        p.setFont(f);
        p.drawText(5, 30, QString::fromUtf8(text.data(), qsizetype(text.size())));
    } else {
        TQtCanvas c(&img);
        c.Font.Name = font;
        c.Font.Height = -24;
        c.Brush.Style = bsClear;
        c.TextOut(5, 30 - c.TextHeight("x") + 6, text);  // position is irrelevant below
    }
    return img;
}

QRect InkOf(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != White) r |= QRect(x, y, 1, 1);
    return r;
}

TEST(QtCanvas, SymbolFontDrawsUnicodeGreekFromATextFont) {
    // 'm' in the Symbol face is the Greek mu, drawn as U+03BC from the text font, so that a
    // PDF's text layer reads it as mu, not as the Latin m.
    const QImage viaRaw = Glyph("Symbol", "m");
    const QImage viaUnicode = Glyph("", "\u03BC", true);
    const QImage latin = Glyph("Times New Roman", "m");
    const QRect a = InkOf(viaRaw), b = InkOf(viaUnicode), l = InkOf(latin);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.size(), b.size());
    // The same strokes: the core of every stroke in one is ink in the other (the smoothing of
    // the edges differs, as the canvas blits its glyphs drawn once).
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int g1 = qGray(viaRaw.pixel(a.x() + x, a.y() + y));
            const int g2 = qGray(viaUnicode.pixel(b.x() + x, b.y() + y));
            differ += (g1 < 64 && g2 > 192) || (g2 < 64 && g1 > 192);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_NE(a.size(), l.size());
}

TEST(QtCanvas, Cp1250TextIsDecoded) {
    Surface s(10, 10);
    s.canvas.Font.Height = 20;
    // "Ą" (0xA5 in Windows-1250) is as wide as "A" in a monospaced face, not a missing glyph.
    EXPECT_EQ(s.canvas.TextWidth("\xA5"), s.canvas.TextWidth("A"));
    EXPECT_EQ(QString(ToQString("\xA5\xB9\x9C", false)), QString::fromUtf8("Ąąś"));
}

TEST(QtCanvas, SymbolFaceCodesOfThePagesReadAsTheirSigns) {
    // What the report's pages write in the symbol face: ω, Ω, μ, ψ, φ, ≥, √ and the dot.
    EXPECT_EQ(ToQString("wWmyj\xB3\xD6\xD7", TTextCoding::Greek), QString::fromUtf8("ωΩμψφ≥√⋅"));
}

TEST(QtCanvas, StretchDrawAndFill) {
    TBitmap b;
    b.Width = 2;
    b.Height = 1;
    b.Pixels = {0x0000FF, 0xFF0000};  // red, blue
    Surface s(20, 10);
    s.canvas.StretchDraw(TRect{0, 0, 10, 4}, b);
    EXPECT_EQ(s.At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(s.At(8, 3), 0xFF0000FFu);
    EXPECT_EQ(s.At(10, 1), White);
    EXPECT_EQ(s.At(1, 4), White);
    s.canvas.Brush.Color = 0x00FF00;
    s.canvas.FillRect(TRect{12, 2, 15, 5});
    EXPECT_EQ(s.Ink(), QRect(QPoint(0, 0), QPoint(14, 4)));
    EXPECT_EQ(s.At(14, 4), 0xFF00FF00u);
    // The same bitmap changed in place is drawn anew.
    b.Pixels = {0x000000, 0x000000};
    s.canvas.StretchDraw(TRect{0, 0, 10, 4}, b);
    EXPECT_EQ(s.At(8, 3), Black);
}

TEST(QtBitmap, BmpRoundTripIs24Bit) {
    TBitmap b;
    b.Width = 3;
    b.Height = 2;
    b.Pixels = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xFFFFFF, 0};
    const QString path = QString(AMPERNIK_BINARY_DIR) + "/qtbitmap_roundtrip.bmp";
    ASSERT_TRUE(SaveBmp(path, b));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(30);
    ASSERT_EQ(head.size(), 30);
    EXPECT_EQ(head.left(2), QByteArray("BM"));
    EXPECT_EQ(static_cast<uint8_t>(head[28]), 24);
    TBitmap r;
    ASSERT_TRUE(LoadBmp(path, r));
    EXPECT_EQ(r.Width, 3);
    EXPECT_EQ(r.Height, 2);
    EXPECT_EQ(r.Pixels, b.Pixels);
    TBitmap missing;
    EXPECT_FALSE(LoadBmp(path + ".none", missing));
    EXPECT_TRUE(missing.Empty());
}

// The board picture is read as a bitmap first; a picture in another format, or under another
// name, still reads, and bytes that are no picture do not.
TEST(QtBitmap, LoadReadsOtherFormatsAndRefusesNonPictures) {
    const QString dir = QString(AMPERNIK_BINARY_DIR);
    QImage img(3, 2, QImage::Format_RGB32);
    const QRgb px[6] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF123456, 0xFFFFFFFF, 0xFF000000};
    for (int i = 0; i < 6; ++i) img.setPixel(i % 3, i / 3, px[i]);
    const QString png = dir + "/qtbitmap_picture.dat";
    ASSERT_TRUE(img.save(png, "PNG"));
    TBitmap r;
    ASSERT_TRUE(LoadBmp(png, r));
    EXPECT_EQ(r.Width, 3);
    EXPECT_EQ(r.Height, 2);
    // 0x00BBGGRR
    EXPECT_EQ(r.Pixels,
              (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x563412, 0xFFFFFF, 0}));

    const QString junk = dir + "/qtbitmap_junk.dat";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("BM this is no bitmap at all");
    f.close();
    TBitmap none;
    EXPECT_FALSE(LoadBmp(junk, none));
    EXPECT_TRUE(none.Empty());
}

}  // namespace

namespace {

TEST(QtCanvas, ExtremeCoordinatesAreClipped) {
    Surface s(20, 20);
    s.canvas.Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, 10);
    s.canvas.Ellipse(INT32_MIN, 5, INT32_MAX, 6);
    s.canvas.MoveTo(INT32_MIN, INT32_MIN);
    s.canvas.LineTo(INT32_MAX, INT32_MAX);
    s.canvas.Polygon({{INT32_MIN, 0}, {INT32_MAX, 0}, {0, INT32_MAX}});
    s.canvas.Font.Height = 1 << 30;
    s.canvas.TextOut(INT32_MAX, INT32_MIN, "x");
    s.canvas.Font.Height = INT32_MIN;
    s.canvas.TextOut(0, 0, "x");
    EXPECT_EQ(s.At(5, 2), Black);  // the huge box's fill
}

}  // namespace

// Canvases on the application's thread share their laid-out texts and sprites: a new canvas
// draws labels seen before with the same pixels as with an empty cache, and a canvas keeps
// drawing correctly after the cache was emptied under it. The image formats the windows use get
// the pixels Qt's own compositing gives (on ARGB32 the labels go through the painter).
TEST(QtCanvas, SharedTextCacheKeepsPixels) {
    auto labels = [](TQtCanvas& c) {
        for (int i = 0; i < 4; ++i) {
            c.Font.Height = 12 + 5 * i;
            c.Font.Color = i % 2 ? 0x0000C0 : 0;
            c.Font.Style = i == 2 ? fsBold : 0;
            c.Brush.Style = i == 3 ? bsSolid : bsClear;
            c.TextOut(3 + 9 * i, 2 + 20 * i, "Uab=12,5 V  I\xB9");
        }
        c.Finish();
    };
    auto draw = [&](QImage::Format format) {
        QImage img(260, 90, format);
        img.fill(Qt::white);
        TQtCanvas c(&img);
        labels(c);
        return img.convertToFormat(QImage::Format_RGB32);
    };
    ClearSharedTextCache();
    const QImage cold = draw(QImage::Format_RGB32);
    EXPECT_GT(SharedFontCache().Size(), 0u);
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
                             QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(draw(f), cold);
    }

    QImage kept(260, 90, QImage::Format_RGB32);
    kept.fill(Qt::white);
    TQtCanvas alive(&kept);
    labels(alive);
    ClearSharedTextCache();
    EXPECT_EQ(SharedFontCache().Size(), 0u);
    kept.fill(Qt::white);
    labels(alive);
    EXPECT_EQ(kept, cold);
}

// Shapes drawn from the shared cache of drawn shapes give the pixels that drawing them on the
// image's own painter gives (a canvas on a caller's painter always draws directly), at several
// places, overlapping, in every image format, and again from the cache.
TEST(QtCanvas, CachedShapesKeepPixels) {
    auto shapes = [](TQtCanvas& c, int dx, int dy) {
        for (int k = 0; k < 3; ++k) {
            const int x = dx + 37 * k, y = dy + 11 * k;
            c.Pen.Width = k == 2 ? 3 : k;
            c.Pen.Color = k == 1 ? 0x0000FF : 0x008000;
            c.Pen.Style = k == 1 ? psClear : psSolid;
            c.Pen.Mode = k == 2 ? pmBlack : pmCopy;
            c.Brush.Style = k == 0 ? bsClear : bsSolid;
            c.Brush.Color = 0xC08040;
            c.Polygon({{x, y}, {x + 17, y + 5}, {x + 4, y + 13}});
            c.Polygon({{x + 3, y + 20}, {x + 23, y + 21}, {x + 9, y + 40}, {x + 25, y + 33}});
            c.Ellipse(x + 20, y + 2, x + 29, y + 11);
            c.Ellipse(x + 1, y + 42, x + 12, y + 49);
            c.Arc(x, y + 50, x + 24, y + 70, x + 24, y + 60, x, y + 60);
            c.Arc(x + 5, y + 52, x + 19, y + 66, x + 12, y + 52, x + 19, y + 59);
            c.MoveTo(x, y + 72);
            c.LineTo(x + 30, y + 81);
            c.LineTo(x + 21, y + 74);
            c.LineTo(x + 21, y + 90);  // straight: drawn as a span either way
        }
        // Patterned brushes and dashes are drawn directly.
        c.Pen.Width = 0;
        c.Pen.Style = psDot;
        c.Brush.Style = bsDiagCross;
        c.Polygon({{dx + 110, dy}, {dx + 140, dy + 6}, {dx + 118, dy + 30}});
        c.Pen.Style = psSolid;
        c.Brush.Style = bsSolid;
    };
    auto direct = [&](QImage::Format format, int dx, int dy) {
        QImage img(190, 120, format);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            TQtCanvas c(&p, 96);
            shapes(c, dx, dy);
        }
        return img.convertToFormat(QImage::Format_RGB32);
    };
    auto cached = [&](QImage::Format format, int dx, int dy) {
        QImage img(190, 120, format);
        img.fill(Qt::white);
        TQtCanvas c(&img);
        shapes(c, dx, dy);
        shapes(c, dx, dy);  // the second time from the cache, over the first
        c.Finish();
        return img.convertToFormat(QImage::Format_RGB32);
    };
    ClearSharedTextCache();
    for (QImage::Format f :
         {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_ARGB32_Premultiplied})
        for (const QPoint at : {QPoint(2, 3), QPoint(9, 1), QPoint(4, 20), QPoint(-6, 2)}) {
            SCOPED_TRACE(testing::Message() << f << " at " << at.x() << "," << at.y());
            const QImage want = direct(f, at.x(), at.y());
            EXPECT_EQ(cached(f, at.x(), at.y()), want);
        }
    EXPECT_GT(SharedFontCache().Shapes().size(), 10u);
    ClearSharedTextCache();
    EXPECT_TRUE(SharedFontCache().Shapes().empty());
}
