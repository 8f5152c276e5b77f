/*
 * Checks how world coordinates become device pixels. A test sets the rectangles and the axis mode,
 * calls Calibrate to derive the scales, then converts points and lengths and compares them with
 * values worked out by hand. The scales come from the last successful Calibrate, while offsets and
 * the device origin are read at each conversion, so the order of assignments and calls matters
 * throughout.
 */
#include "page/Kalibrator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// World 100 by 50 onto device 200 by 100 gives a scale of 2 on both axes as long as the axes are
// not swapped. The check is EXPECT_TRUE because ASSERT_TRUE returns without a value and cannot be
// used in a function that returns one.
TKalibrator Make(TCalibration mode) {
    TKalibrator k;
    k.WorldRect = RealRect(0, 0, 100, 50);
    k.DeviceRect = RealRect(0, 0, 200, 100);
    k.Calibration = mode;
    EXPECT_TRUE(k.Calibrate());
    return k;
}

TEST(Kalibrator, NewIsUncalibratedMathematicalAndZero) {
    TKalibrator k;
    EXPECT_FALSE(k.Calibrated());
    EXPECT_EQ(k.Calibration, clMatToComp);
    EXPECT_EQ(k.WorldRect.Right, 0);
    EXPECT_EQ(k.XToDevice(5), 0);
}

TEST(Kalibrator, ThreeAxisConventions) {
    struct Case {
        TCalibration mode;
        int32_t dx, dy;
    } cases[] = {{clCompToComp, 20, 40}, {clMatToComp, 20, 60}, {clGeoToComp, 80, 90}};
    // World (10, 20) in the three modes: clCompToComp doubles both to (20, 40); clMatToComp
    // measures y up from the bottom, 100 - 40 = 60; clGeoToComp swaps the axes, so x is 20 * 200 /
    // 50 = 80 and y is 100 - 10 * 100 / 100 = 90.
    for (const auto& c : cases) {
        TKalibrator k = Make(c.mode);
        int32_t dx = -1, dy = -1;
        k.ToDevice(10, 20, dx, dy);
        EXPECT_EQ(dx, c.dx) << int(c.mode);
        EXPECT_EQ(dy, c.dy) << int(c.mode);
        Extended fx = 0, fy = 0;
        k.ToDeviceF(10, 20, fx, fy);
        // The single-value functions follow the axis that world x or y runs along.
        if (c.mode == clGeoToComp) {
            EXPECT_EQ(k.XToDevice(10), fy);
            EXPECT_EQ(k.YToDevice(20), fx);
            EXPECT_EQ(k.WidthToDevice(10), 10);   // ScaleYX = 100 / 100
            EXPECT_EQ(k.HeightToDevice(10), 40);  // ScaleXY = 200 / 50
        } else {
            EXPECT_EQ(k.XToDevice(10), fx);
            EXPECT_EQ(k.YToDevice(20), fy);
            EXPECT_EQ(k.WidthToDevice(10), 20);
            EXPECT_EQ(k.HeightToDevice(10), 20);
        }
    }
}

TEST(Kalibrator, WorldAndDeviceOffsets) {
    TKalibrator k = Make(clCompToComp);
    // The world offset is added before scaling, (10 + 25) * 2 = 70 and (20 + 25) * 2 = 90. The
    // device offset set below is subtracted after scaling, giving 70 - 5 = 65 and 90 - 7 = 83.
    k.WorldOffset = RealRect(25, 25, 999, 999);  // right and bottom play no part
    int32_t dx = 0, dy = 0;
    k.ToDevice(10, 20, dx, dy);
    EXPECT_EQ(dx, 70);
    EXPECT_EQ(dy, 90);
    k.DeviceOffset = RealRect(5, 7, 0, 0);
    k.ToDevice(10, 20, dx, dy);
    EXPECT_EQ(dx, 65);
    EXPECT_EQ(dy, 83);
    EXPECT_EQ(k.WidthToDevice(10), 20);  // lengths are never shifted
}

TEST(Kalibrator, RoundsHalvesToEven) {
    // Unit rectangles make the scale 1, so the results show the rounding alone.
    TKalibrator k;
    k.WorldRect = RealRect(0, 0, 1, 1);
    k.DeviceRect = RealRect(0, 0, 1, 1);
    k.Calibration = clCompToComp;
    ASSERT_TRUE(k.Calibrate());
    int32_t dx = 0, dy = 0;
    k.ToDevice(2.5L, 3.5L, dx, dy);
    EXPECT_EQ(dx, 2);
    EXPECT_EQ(dy, 4);
    k.ToDevice(-2.5L, -3.5L, dx, dy);
    EXPECT_EQ(dx, -2);
    EXPECT_EQ(dy, -4);
    k.ToDevice(2.5000001L, -0.49L, dx, dy);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, 0);
}

TEST(Kalibrator, RoundingSaturatesOutOfRange) {
    EXPECT_EQ(RoundHalfEven(1e30L), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RoundHalfEven(-1e30L), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<Extended>::quiet_NaN()), 0);
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<Extended>::infinity()),
              std::numeric_limits<int32_t>::max());
}

TEST(Kalibrator, DegenerateWorldLeavesItUncalibrated) {
    TKalibrator k = Make(clCompToComp);
    const Extended oldScale = k.ScaleX();
    // Left equals Right, so the world has no width to divide by. Calibrate fails and clears the
    // calibrated state; ToDevice and ToDeviceF then leave their output arguments untouched, and
    // the single-value functions return 0.
    k.WorldRect = RealRect(5, 0, 5, 50);
    EXPECT_FALSE(k.Calibrate());
    EXPECT_FALSE(k.Calibrated());
    EXPECT_EQ(k.ScaleX(), oldScale);  // the scales keep their values
    int32_t dx = 123, dy = 456;
    k.ToDevice(10, 20, dx, dy);
    EXPECT_EQ(dx, 123);
    EXPECT_EQ(dy, 456);
    Extended fx = 1.5, fy = 2.5;
    k.ToDeviceF(10, 20, fx, fy);
    EXPECT_EQ(fx, 1.5);
    EXPECT_EQ(fy, 2.5);
    EXPECT_EQ(k.WidthToDevice(10), 0);
    EXPECT_EQ(k.HeightToDevice(10), 0);
    EXPECT_EQ(k.YToDevice(10), 0);

    k.WorldRect = RealRect(0, 3, 100, 3);
    EXPECT_FALSE(k.Calibrate());
    k.WorldRect = RealRect(0, std::numeric_limits<Extended>::quiet_NaN(), 100, 3);
    EXPECT_FALSE(k.Calibrate());  // NaN compares as equal
}

TEST(Kalibrator, ZeroWidthDeviceAndMirroring) {
    TKalibrator k;
    k.Calibration = clCompToComp;
    k.WorldRect = RealRect(0, 0, 100, 50);
    // A device of no width is allowed, unlike such a world: the scale is 0 and any x lands on 30 -
    // 4 = 26.
    k.DeviceRect = RealRect(30, 0, 30, 100);
    k.DeviceOffset = RealRect(4, 0, 0, 0);
    ASSERT_TRUE(k.Calibrate());
    Extended fx = 0, fy = 0;
    for (Extended x : {0.0L, 17.0L, 100.0L}) {
        k.ToDeviceF(x, 10, fx, fy);
        EXPECT_EQ(fx, 26);
    }
    // The scale becomes (0 - 200) / 100 = -2, so x = 10 maps to 200 - 20 = 180 and lengths come
    // out negative.
    k.DeviceRect = RealRect(200, 0, 0, 100);  // right < left mirrors
    ASSERT_TRUE(k.Calibrate());
    k.DeviceOffset = RealRect(0, 0, 0, 0);
    k.ToDeviceF(10, 10, fx, fy);
    EXPECT_EQ(fx, 180);
    EXPECT_EQ(k.WidthToDevice(10), -20);
}

TEST(Kalibrator, NewDeviceRectWithoutCalibrateKeepsOldScales) {
    TKalibrator k = Make(clCompToComp);
    // The new origin counts at once but the scale stays 2: 1000 + 10 * 2 = 1020 and 1000 + 20 * 2
    // = 1040.
    k.DeviceRect = RealRect(1000, 1000, 1001, 1001);
    int32_t dx = 0, dy = 0;
    k.ToDevice(10, 20, dx, dy);
    EXPECT_EQ(dx, 1020);
    EXPECT_EQ(dy, 1040);
}

TEST(Kalibrator, MathematicalPlotAxis) {
    TKalibrator k;
    k.WorldRect = RealRect(0, -1, 10, 1);
    k.DeviceRect = RealRect(0, 0, 100, 40);
    // The mode is left at its default, clMatToComp. World y spans 2 over 40 pixels, a scale of 20
    // measured up from the bottom, so 0 lies at 40 - 20 = 20.
    ASSERT_TRUE(k.Calibrate());
    int32_t dx = 0, dy = 0;
    k.ToDevice(0, 1, dx, dy);
    EXPECT_EQ(dy, 0);  // top of the plot
    k.ToDevice(0, -1, dx, dy);
    EXPECT_EQ(dy, 40);
    k.ToDevice(5, 0, dx, dy);
    EXPECT_EQ(dx, 50);
    EXPECT_EQ(dy, 20);
}

}  // namespace
