#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "qt/QtIcons.h"

namespace {

QImage Picture(TPictogram which, int size, QIcon::Mode mode = QIcon::Normal) {
    return PictogramIcon(which)
        .pixmap(QSize(size, size), mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

struct TInk {
    int Pixels = 0;    // pixels drawn at all
    int Coloured = 0;  // of them, clearly coloured (not grey)
    QRect Box;         // where they are
};

TInk InkOf(const QImage& img) {
    TInk ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            ++ink.Pixels;
            ink.Box |= QRect(x, y, 1, 1);
            if (c.hsvSaturation() > 60) ++ink.Coloured;
        }
    return ink;
}

}  // namespace

// Every pictogram is drawn at the size asked for, fills a good part of it without touching
// more than it needs, and no two of them look alike.
TEST(QtIcons, EachPictogramIsItsOwnPictureAtEverySize) {
    for (int size : {16, 32}) {
        std::set<QByteArray> seen;
        for (int i = 0; i < kPictogramCount; ++i) {
            const auto which = static_cast<TPictogram>(i);
            const QImage img = Picture(which, size);
            ASSERT_EQ(img.size(), QSize(size, size)) << i;
            const TInk ink = InkOf(img);
            EXPECT_GE(ink.Box.width(), size / 2) << i << " at " << size;
            EXPECT_GE(ink.Box.height(), size / 2) << i << " at " << size;
            EXPECT_LT(ink.Pixels, size * size) << i << " at " << size;
            const QByteArray bytes(reinterpret_cast<const char*>(img.constBits()),
                                   img.sizeInBytes());
            EXPECT_TRUE(seen.insert(bytes).second) << i << " repeats another at " << size;
        }
    }
}

// A disabled button's picture keeps its shape but has no colour left, in the palette's
// disabled text colour.
TEST(QtIcons, DisabledIsTheSameShapeInGrey) {
    const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    for (int i = 0; i < kPictogramCount; ++i) {
        const auto which = static_cast<TPictogram>(i);
        const QImage normal = Picture(which, 16);
        const QImage disabled = Picture(which, 16, QIcon::Disabled);
        EXPECT_NE(normal, disabled) << i;
        const TInk ink = InkOf(disabled);
        EXPECT_EQ(ink.Coloured, 0) << i;
        EXPECT_EQ(ink.Box, InkOf(normal).Box) << i;
        bool usesGrey = false;
        for (int y = 0; y < 16 && !usesGrey; ++y)
            for (int x = 0; x < 16 && !usesGrey; ++x)
                usesGrey = disabled.pixelColor(x, y).rgb() == grey.rgb() &&
                           disabled.pixelColor(x, y).alpha() == 255;
        EXPECT_TRUE(usesGrey) << i;
    }
}

// Undo and Redo are one arrow, mirrored (up to the rounding of the edges' smoothing).
TEST(QtIcons, RedoMirrorsUndo) {
    const QImage undo = Picture(TPictogram::Undo, 32).mirrored(true, false);
    const QImage redo = Picture(TPictogram::Redo, 32);
    EXPECT_NE(undo, Picture(TPictogram::Undo, 32));
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            worst = std::max(worst, std::abs(qAlpha(undo.pixel(x, y)) - qAlpha(redo.pixel(x, y))));
    EXPECT_LE(worst, 16);
}

// The window icon read on demand shows what the file holds; a file that is not there gives a
// null icon, as QIcon itself would.
TEST(QtIcons, FileIconOnDemandIsTheFileOnceAskedFor) {
    const QString path = QStringLiteral(AMPERNIK_SOURCE_DATA_DIR "/ampernik.png");
    const QIcon lazy = FileIconOnDemand(path);
    EXPECT_FALSE(lazy.isNull());
    const QIcon eager(path);
    EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
    for (int size : {16, 64})
        EXPECT_EQ(lazy.pixmap(size, size).toImage(), eager.pixmap(size, size).toImage()) << size;
    const QIcon copy = lazy;  // shares the picture read
    EXPECT_EQ(copy.pixmap(32, 32).toImage(), eager.pixmap(32, 32).toImage());

    const QIcon missing = FileIconOnDemand(path + QStringLiteral(".none"));
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(missing.pixmap(16, 16).isNull());
}
