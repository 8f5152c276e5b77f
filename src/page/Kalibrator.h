#pragma once
// World-to-device mapping: a world rectangle stretched onto a device rectangle, independently
// in x and y, with optional shifts before (world) and after (device) the mapping.
#include <cstdint>

using Extended = long double;

struct TRealRect {
    Extended Left = 0;
    Extended Top = 0;
    Extended Right = 0;
    Extended Bottom = 0;
};

TRealRect RealRect(Extended Left, Extended Top, Extended Right, Extended Bottom);

enum TCalibration : uint8_t {
    clMatToComp,   // mathematical axes: y grows upwards
    clGeoToComp,   // geodetic axes: x grows northwards (up), y eastwards (right)
    clCompToComp,  // device axes: y grows downwards
};

class TKalibrator {
public:
    // Written directly by callers; the scales follow only at the next Calibrate.
    TRealRect WorldRect;
    TRealRect DeviceRect;
    TRealRect WorldOffset;   // Left/Top added to every world x/y before mapping
    TRealRect DeviceOffset;  // Left/Top subtracted from every mapped device x/y
    TCalibration Calibration = clMatToComp;

    // Computes the four scales; false (and uncalibrated) for a degenerate world rectangle.
    bool Calibrate();

    // Uncalibrated: the outputs stay as they were.
    void ToDeviceF(Extended X, Extended Y, Extended& DX, Extended& DY) const;
    // Each coordinate rounded half to even, saturated to the 32-bit range (NaN gives 0).
    void ToDevice(Extended X, Extended Y, int32_t& DX, int32_t& DY) const;

    // Uncalibrated: 0.
    Extended XToDevice(Extended X) const;
    Extended YToDevice(Extended Y) const;
    Extended WidthToDevice(Extended L) const;
    Extended HeightToDevice(Extended L) const;

    Extended ScaleX() const { return FScaleX; }
    Extended ScaleY() const { return FScaleY; }
    Extended ScaleYX() const { return FScaleYX; }
    Extended ScaleXY() const { return FScaleXY; }
    bool Calibrated() const { return FCalibrated; }

private:
    Extended FScaleX = 0;
    Extended FScaleY = 0;
    Extended FScaleYX = 0;
    Extended FScaleXY = 0;
    bool FCalibrated = false;
};

// Rounds to the nearest integer, halves to the even neighbour; saturates at the 32-bit range,
// NaN gives 0. The one rounding of the page engine.
int32_t RoundHalfEven(Extended v);
