// A font family prepared ahead on another thread (as the program does for the board's fonts
// while its window is built) gives the fonts the main thread would have made itself.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cmath>
#include <thread>

#include "qt/QtFonts.h"

namespace {

TEST(QtFonts, FamilyPreparedOnAnotherThreadGivesTheSameSizes) {
    // A family and style no other font of this test program asks for first.
    TFont font;
    font.Name = "Times New Roman CE";
    font.Style = fsItalic;
    std::thread([&] { PrepareFontFamily(font); }).join();

    // The cell height per pixel as the main thread measures it.
    QFont probe(QStringLiteral("Liberation Serif"));
    probe.setItalic(true);
    probe.setWeight(QFont::Normal);
    probe.setKerning(false);
    probe.setPixelSize(1000);
    const QFontMetricsF m(probe);
    const qreal ratio = (m.ascent() + m.descent()) / 1000;
    ASSERT_GT(ratio, 0.5);
    ASSERT_LT(ratio, 2);

    TQtFontCache cache;
    for (const int height : {11, 40, 97}) {
        font.Height = height;
        EXPECT_EQ(cache.Get(font).Font.pixelSize(), std::lround(height / ratio)) << height;
    }
}

}  // namespace
