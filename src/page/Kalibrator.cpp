#include "page/Kalibrator.h"

#include <cmath>
#include <limits>

TRealRect RealRect(Extended Left, Extended Top, Extended Right, Extended Bottom) {
    return TRealRect{Left, Top, Right, Bottom};
}

int32_t RoundHalfEven(Extended v) {
    // Quiet tests only: a NaN must not raise the invalid-operation flag the commands check.
    if (std::isnan(v)) return 0;
    if (std::isgreaterequal(v, 2147483647.0L)) return std::numeric_limits<int32_t>::max();
    if (std::islessequal(v, -2147483648.0L)) return std::numeric_limits<int32_t>::min();
    // The program never leaves the default rounding mode, in which the hardware rounds halves
    // to even in one instruction.
    return static_cast<int32_t>(std::llrint(v));
}

bool TKalibrator::Calibrate() {
    FCalibrated = false;
    const TRealRect& W = WorldRect;
    const TRealRect& D = DeviceRect;
    // islessgreater is false for equal edges and for NaN, without raising a flag.
    if (!std::islessgreater(W.Left, W.Right) || !std::islessgreater(W.Top, W.Bottom)) return false;
    const Extended ww = W.Right - W.Left;
    const Extended wh = W.Bottom - W.Top;
    const Extended dw = D.Right - D.Left;
    const Extended dh = D.Bottom - D.Top;
    FScaleX = dw / ww;
    FScaleY = dh / wh;
    FScaleYX = dh / ww;
    FScaleXY = dw / wh;
    FCalibrated = true;
    return true;
}

namespace {

// The device coordinate from world x (horizontal in mat/comp modes, vertical in geo mode).
Extended MapX(const TKalibrator& k, Extended X) {
    const TRealRect& W = k.WorldRect;
    const TRealRect& D = k.DeviceRect;
    if (k.Calibration == clGeoToComp)
        return ((W.Right - X) - k.WorldOffset.Left) * k.ScaleYX() + (D.Top - k.DeviceOffset.Top);
    return ((X + k.WorldOffset.Left) - W.Left) * k.ScaleX() + (D.Left - k.DeviceOffset.Left);
}

Extended MapY(const TKalibrator& k, Extended Y) {
    const TRealRect& W = k.WorldRect;
    const TRealRect& D = k.DeviceRect;
    switch (k.Calibration) {
        case clMatToComp:
            return ((W.Bottom - Y) - k.WorldOffset.Top) * k.ScaleY() + (D.Top - k.DeviceOffset.Top);
        case clGeoToComp:
            return ((Y + k.WorldOffset.Top) - W.Top) * k.ScaleXY() + (D.Left - k.DeviceOffset.Left);
        default:
            return ((Y + k.WorldOffset.Top) - W.Top) * k.ScaleY() + (D.Top - k.DeviceOffset.Top);
    }
}

}  // namespace

void TKalibrator::ToDeviceF(Extended X, Extended Y, Extended& DX, Extended& DY) const {
    if (!FCalibrated) return;
    if (Calibration == clGeoToComp) {
        DX = MapY(*this, Y);
        DY = MapX(*this, X);
    } else {
        DX = MapX(*this, X);
        DY = MapY(*this, Y);
    }
}

void TKalibrator::ToDevice(Extended X, Extended Y, int32_t& DX, int32_t& DY) const {
    if (!FCalibrated) return;
    Extended fx = 0, fy = 0;
    ToDeviceF(X, Y, fx, fy);
    DX = RoundHalfEven(fx);
    DY = RoundHalfEven(fy);
}

Extended TKalibrator::XToDevice(Extended X) const {
    return FCalibrated ? MapX(*this, X) : 0;
}

Extended TKalibrator::YToDevice(Extended Y) const {
    return FCalibrated ? MapY(*this, Y) : 0;
}

Extended TKalibrator::WidthToDevice(Extended L) const {
    if (!FCalibrated) return 0;
    return L * (Calibration == clGeoToComp ? FScaleYX : FScaleX);
}

Extended TKalibrator::HeightToDevice(Extended L) const {
    if (!FCalibrated) return 0;
    return L * (Calibration == clGeoToComp ? FScaleXY : FScaleY);
}
