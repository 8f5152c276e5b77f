// Replay of recorded pages on a render target, the screen and printer targets, and print jobs.
#include "page/PageRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "model/BoardGeometry.h"
#include "page/PageData.h"
#include "platform/Bitmap.h"
#include "platform/Printer.h"

using namespace pagedata;

namespace {

TRealRect ToReal(const TRect& r) {
    return RealRect(r.Left, r.Top, r.Right, r.Bottom);
}

// Half away from zero, as the point-size conversion of the canvas rounds.
Extended RoundHalfAway(Extended v) {
    // Rounding the magnitude and restoring the sign turns -2.5 into -3, where rounding half to
    // even would give -2.
    const Extended a = std::floor(std::fabs(v) + 0.5L);
    return std::signbit(v) ? -a : a;
}

// Device coordinates of a box around a point, saturated rather than overflowing.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

TKalibrator TargetCalibrator(const TRenderTarget& target) {
    TKalibrator kal;
    kal.Calibration = clCompToComp;
    kal.WorldRect = ToReal(target.WorldRect);
    // The calibrator takes the margin as its world offset, so recorded coordinates need no margin
    // of their own.
    kal.WorldOffset = ToReal(target.MarginRect);
    if (target.Output == TOutputKind::Screen) {
        kal.DeviceRect = ToReal(target.ScreenRect);
        kal.DeviceOffset = ToReal(target.ScreenOffset);
    } else {
        kal.DeviceRect = ToReal(target.PrinterRect);
        // ScreenOffset has no effect on paper; printer output uses a zero device offset.
        kal.DeviceOffset = RealRect(0, 0, 0, 0);
    }
    // Calibrate runs once all four rectangles are in place, since the mapping is derived from
    // them.
    kal.Calibrate();
    return kal;
}

TRenderTarget ScreenTarget(TCanvas* canvas, const TRect& world, const TRect& margin,
                           const TRect& screen, const TRect& offset) {
    TRenderTarget t;
    t.Canvas = canvas;
    t.Output = TOutputKind::Screen;
    t.WorldRect = world;
    t.MarginRect = margin;
    t.ScreenRect = screen;
    t.ScreenOffset = offset;
    return t;
}

TPrintSettings ReadPrinterGeometry(TPrinter& printer) {
    TPrintSettings s;
    printer.Refresh();
    TPrinterDeviceSettings ds;
    // If the device settings can't be read, copies, colour and device name keep their defaults,
    // while the resolution and page measures below are still filled in.
    if (printer.DeviceSettings(ds)) {
        s.Copies = static_cast<uint8_t>(ds.Copies & 0xFF);
        s.ColorPrinter = ds.Color;
        s.DeviceName = ds.DeviceName.substr(0, 32);
        printer.Refresh();
    }
    s.DpiX = printer.DpiX();
    s.DpiY = printer.DpiY();
    // The sheet size is computed from fixed paper dimensions and the resolution, not taken from
    // the printable area. With 25.4 mm to the inch, 100 mm at 600 dpi is 2362.2, so 2362 dots.
    s.PaperWidthDots = RoundHalfEven(static_cast<Extended>(s.DpiX) / 25.4L * kSheetWidth);
    s.PaperHeightDots = RoundHalfEven(static_cast<Extended>(s.DpiY) / 25.4L * kA4SheetHeight);
    s.PhysicalOffsetX = printer.PhysicalOffsetX();
    s.PhysicalOffsetY = printer.PhysicalOffsetY();
    s.PrintableWidth = printer.PageWidth();
    s.PrintableHeight = printer.PageHeight();
    return s;
}

TRenderTarget PrinterTarget(TPrinter& printer, const TRect& world, const TRect& margin,
                            TPrintSettings* learnt) {
    const TPrintSettings s = ReadPrinterGeometry(printer);
    if (learnt) {
        // The assignment below overwrites the caller's whole structure, so its document title is
        // saved first and put back.
        const std::string title = learnt->Title;
        *learnt = s;
        learnt->Title = title;
    }
    TRenderTarget t;
    t.Printer = &printer;
    t.Output = TOutputKind::Printer;
    t.WorldRect = world;
    t.MarginRect = margin;
    t.PrinterRect = TRect{0, 0, s.PaperWidthDots, s.PaperHeightDots};
    return t;
}

// Derives the mapping from the target's own rectangles, which must therefore be filled in before
// construction.
TPageRenderer::TPageRenderer(const TLumoPage& pages, const TRenderTarget& target)
    : TPageRenderer(pages, target, TargetCalibrator(target)) {}

// The calibrator and progress handler are copied, so later changes to the caller's kal don't reach
// this renderer. The page set is held by reference and the canvas by pointer, so both must outlive
// its use.
TPageRenderer::TPageRenderer(const TLumoPage& pages, const TRenderTarget& target,
                             const TKalibrator& kal)
    : FPages(pages),
      FCanvas(target.Canvas),
      FKal(kal),
      FColorDisplay(target.ColorDisplay),
      FOnProgress(target.OnProgress) {}

TColor TPageRenderer::MapColor(TColor c) const {
    if (FColorDisplay == cdColor) return c;
    // Grey is the plain mean of the three channels, with the fraction dropped. Yellow, 0x00FFFF,
    // gives (255 + 255 + 0) / 3 = 170: black in mono, since it is below 181, and 0xAAAAAA in grey.
    const uint32_t g = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
    if (FColorDisplay == cdMono) return g >= 181 ? 0xFFFFFFu : 0u;
    return g | (g << 8) | (g << 16);
}

// Whole default values are assigned so that no rotation, weight, width or style left by an earlier
// page survives. The height is in device units and isn't scaled by the calibrator.
void TPageRenderer::ResetCanvas() {
    FCanvas->Font = TFont{};
    FCanvas->Font.Name = "Courier New CE";
    FCanvas->Font.Height = 10;
    FCanvas->Pen = TPen{};
    FCanvas->Brush = TBrush{};
}

// Applies one attribute command to the canvas or to FJustify, where it stays in effect for the
// drawing commands that follow. A record too short for its value is ignored and leaves the
// previous attribute standing.
void TPageRenderer::ReplayState(const TPgEl& el) {
    const auto& d = el.Data;
    TFont& f = FCanvas->Font;
    switch (el.Code) {
        case pcFontStyle:
            if (d.size() < 1) return;
            // The style, name, height, size, pitch and charset cases call this before storing
            // their new value; colour, width, weight and rotation don't. Keep that order when
            // adding a case.
            RebuildFontVariants(f);
            f.Style = d[0];
            break;
        case pcFontColor:
            if (d.size() < 4) return;
            f.Color = MapColor(GetU32(d, 0));
            break;
        case pcFontName: {
            if (d.size() < 1) return;
            // The first byte is the name's length, limited to 31 and to the bytes present: a
            // 12-byte record claiming 20 characters yields 11.
            const size_t n = std::min<size_t>({d[0], 31, d.size() - 1});
            RebuildFontVariants(f);
            // A new name resets the charset, so a charset command only lasts if it is recorded
            // after the name.
            f.Charset = 0;
            f.Name.assign(reinterpret_cast<const char*>(d.data()) + 1, n);
            break;
        }
        case pcFontWidth:
            if (d.size() < 10) return;
            f.Width = RoundHalfEven(FKal.WidthToDevice(GetExt(d, 0)));
            break;
        case pcFontHeight:
            if (d.size() < 10) return;
            RebuildFontVariants(f);
            // A positive height means the full text cell, unlike the negative height set for a
            // point size.
            f.Height = RoundHalfEven(FKal.HeightToDevice(GetExt(d, 0)));
            break;
        case pcFontSize: {
            if (d.size() < 10) return;
            RebuildFontVariants(f);
            // A scaled size of 11 at 96 dots per inch gives 11 * 96 / 72 = 14.67, so Height
            // becomes -15. The outer rounding then only converts a whole number to an integer.
            const int32_t size = RoundHalfEven(FKal.HeightToDevice(GetExt(d, 0)));
            // A point size: the character height (cell less internal leading) in device units.
            f.Height = RoundHalfEven(
                -RoundHalfAway(static_cast<Extended>(size) * FCanvas->PixelsPerInch() / 72));
            break;
        }
        case pcFontPitch:
            if (d.size() < 1) return;
            RebuildFontVariants(f);
            // Values beyond the last enumerator fall back to the default here, as they do for pen
            // mode, pen style and brush style, so the casts can't produce an undeclared value.
            f.Pitch = d[0] <= fpFixed ? static_cast<TFontPitch>(d[0]) : fpDefault;
            break;
        case pcFontWeight:
            if (d.size() < 4) return;
            f.Weight = static_cast<int32_t>(GetU32(d, 0));
            break;
        case pcFontCharset:
            if (d.size() < 1) return;
            RebuildFontVariants(f);
            f.Charset = d[0];
            break;
        case pcFontRotate:
            if (d.size() < 10) return;
            // Recorded in degrees and stored in tenths: 45.5 becomes 455. DrawPlainText reads it
            // back to rotate its alignment shift.
            f.Escapement = RoundHalfEven(GetExt(d, 0) * 10);
            break;
        case pcPenColor:
            if (d.size() < 4) return;
            FCanvas->Pen.Color = MapColor(GetU32(d, 0));
            break;
        case pcPenWidth:
            if (d.size() < 10) return;
            // The vertical scale is used whichever way a line runs, so its thickness doesn't
            // depend on direction.
            FCanvas->Pen.Width = RoundHalfEven(FKal.HeightToDevice(GetExt(d, 0)));
            break;
        case pcPenMode:
            if (d.size() < 1) return;
            FCanvas->Pen.Mode = d[0] <= pmNotXor ? static_cast<TPenMode>(d[0]) : pmCopy;
            break;
        case pcPenStyle:
            if (d.size() < 1) return;
            FCanvas->Pen.Style = d[0] <= psInsideFrame ? static_cast<TPenStyle>(d[0]) : psSolid;
            break;
        case pcBrushColor:
            if (d.size() < 4) return;
            FCanvas->Brush.Color = MapColor(GetU32(d, 0));
            break;
        case pcBrushStyle:
            if (d.size() < 1) return;
            FCanvas->Brush.Style = d[0] <= bsDiagCross ? static_cast<TBrushStyle>(d[0]) : bsSolid;
            break;
        case pcTextJustify:
            if (d.size() < 1) return;
            FJustify = d[0];
            break;
        default:
            break;
    }
}

// Draws one command with the attributes set so far. Each coordinate takes 10 bytes and each point
// 20, which is where the minimum record sizes and the offsets passed to pt come from.
void TPageRenderer::ReplayDrawing(const TPgEl& el) {
    const auto& d = el.Data;
    // Without a calibration ToDevice writes nothing; the points then stay at the origin.
    auto pt = [&](size_t at) {
        TPoint p;
        FKal.ToDevice(GetExt(d, at), GetExt(d, at + 10), p.X, p.Y);
        return p;
    };
    switch (el.Code) {
        case pcRectangle: {
            if (d.size() < 40) return;
            const TPoint a = pt(0), b = pt(20);
            FCanvas->Rectangle(a.X, a.Y, b.X, b.Y);
            break;
        }
        case pcTextOut:
            DrawPlainText(el);
            break;
        case pcMarkupText:
            DrawMarkupText(el);
            break;
        case pcLine: {
            if (d.size() < 40) return;
            const TPoint a = pt(0), b = pt(20);
            FCanvas->MoveTo(a.X, a.Y);
            FCanvas->LineTo(b.X, b.Y);
            break;
        }
        case pcStretchBitmap: {
            if (d.size() < 40 || !el.Bitmap) return;
            const TPoint a = pt(0), b = pt(20);
            FCanvas->StretchDraw(TRect{a.X, a.Y, b.X, b.Y}, *el.Bitmap);
            break;
        }
        case pcEllipse: {
            if (d.size() < 30) return;
            const TPoint c = pt(0);
            const Extended r = GetExt(d, 20);
            // The radius is scaled separately for each axis, so a recorded circle becomes an
            // ellipse when the device scales differ.
            const int32_t rx = RoundHalfEven(FKal.WidthToDevice(r));
            const int32_t ry = RoundHalfEven(FKal.HeightToDevice(r));
            // The extra 1 makes up for the right and bottom edges the canvas leaves out: centre
            // 100 and radius 10 give 90 to 111, covering 90 through 110. The sums are made in 64
            // bits so they can't wrap before Saturate limits them.
            FCanvas->Ellipse(Saturate(int64_t(c.X) - rx), Saturate(int64_t(c.Y) - ry),
                             Saturate(int64_t(c.X) + rx + 1), Saturate(int64_t(c.Y) + ry + 1));
            break;
        }
        case pcArc: {
            if (d.size() < 80) return;
            // The first two points are corners of the ellipse's box; the last two give the
            // directions where the arc starts and ends.
            const TPoint a = pt(0), b = pt(20), s = pt(40), e = pt(60);
            FCanvas->Arc(a.X, a.Y, b.X, b.Y, s.X, s.Y, e.X, e.Y);
            break;
        }
        case pcPolygon: {
            if (d.size() < 5) return;
            // The stored count is limited to the whole points present, which also bounds the
            // reserve below. A 45-byte record claiming three points has (45 - 5) / 20 = 2.
            const size_t n = std::min<size_t>(GetU32(d, 0), (d.size() - 5) / 20);
            std::vector<TPoint> pts;
            pts.reserve(n);
            for (size_t i = 0; i < n; ++i) pts.push_back(pt(5 + 20 * i));
            FCanvas->Polygon(pts);
            break;
        }
        default:
            break;
    }
}

void TPageRenderer::DrawPlainText(const TPgEl& el) {
    const auto& d = el.Data;
    // The text follows a 25-byte head: two coordinates, a four-byte length at offset 20 and one
    // byte not used here.
    if (d.size() < 25) return;
    const size_t n = std::min<size_t>(GetU32(d, 20), d.size() - 25);
    const std::string text(reinterpret_cast<const char*>(d.data()) + 25, n);
    int32_t x = 0, y = 0;
    FKal.ToDevice(GetExt(d, 0), GetExt(d, 10), x, y);
    const TSize ext = FCanvas->TextExtent(text);
    // The shift starts as the full width and height, which puts the text's right and bottom edges
    // at the point. The flags below cut it to half or nothing; when both tjLeft and tjCenter are
    // set, left wins.
    int32_t dx = ext.cx, dy = ext.cy;
    if (FJustify & tjLeft) dx = 0;
    if (FJustify & tjCenter) dx = dx / 2;
    if (FJustify & tjTop) dy = 0;
    if (FJustify & tjMiddle) dy = dy / 2;
    const Extended a =
        static_cast<Extended>(FCanvas->Font.Escapement) / 10 * std::numbers::pi_v<Extended> / 180;
    const Extended ca = std::cos(a), sa = std::sin(a);
    // TextOut expects the corner of the cell, so the shift is turned with the text, with y growing
    // downwards. At 90 degrees, dx 40 and dy 0 place the start 40 dots below the point, and the
    // text runs up to end there.
    const int32_t tx = RoundHalfEven(x - dx * ca - dy * sa);
    const int32_t ty = RoundHalfEven(y + dx * sa - dy * ca);
    FCanvas->TextOut(tx, ty, text);
}

void TPageRenderer::Render(int32_t PageNo) {
    if (PageNo < 0 || PageNo >= FPages.PageCount() || !FCanvas) return;
    FDisplaying = true;
    FJustify = FStartJustify;
    ResetCanvas();
    // The count is fixed before the first event, so commands appended by the handler are not
    // replayed. It also scales the progress: three commands report 0, 33 and 67, then 100 follows.
    // An empty page reports only 100.
    const size_t n = FPages.Pages()[static_cast<size_t>(PageNo)].Elements.size();
    for (size_t i = 0; i < n; ++i) {
        if (FOnProgress)
            FOnProgress(static_cast<uint8_t>(RoundHalfEven(static_cast<Extended>(i) / n * 100)));
        // The handler may have edited the pages: look the command up afresh each time.
        if (PageNo >= FPages.PageCount() || !FCanvas) break;
        const auto& els = FPages.Pages()[static_cast<size_t>(PageNo)].Elements;
        // The page may have become shorter during the event, so the index is checked again before
        // the element is used.
        if (i >= els.size()) break;
        const TPgEl& el = els[i];
        // Codes from 100 upwards change state; lower ones draw.
        if (el.Code >= 100)
            ReplayState(el);
        else
            ReplayDrawing(el);
    }
    // Cleared before the last event, so a handler that asks Displaying then learns that the page
    // is finished.
    FDisplaying = false;
    if (FOnProgress) FOnProgress(100);
}

void PrintJob(const TLumoPage& pages, const TRenderTarget& target,
              const std::vector<std::vector<int32_t>>& sheets, const std::string& title) {
    // Checked before BeginDoc, so a missing printer throws without opening a job.
    if (!target.Printer) throw EPrinterError("There is no default printer currently selected");
    TPrinter& printer = *target.Printer;
    printer.BeginDoc(title);
    try {
        // Created inside the try block so that a failure while setting up the mapping also aborts
        // the open job. One renderer and one calibrator serve all the sheets.
        TPageRenderer renderer(pages, target);
        for (size_t i = 0; i < sheets.size(); ++i) {
            // BeginDoc already provides the first sheet, so only later ones ask for a new page.
            if (i > 0) printer.NewPage();
            // The canvas is fetched again for each sheet, after NewPage, because the target may
            // carry none.
            renderer.SetCanvas(printer.Canvas());
            // Each page resets the attributes but erases nothing, which lets several pages overlay
            // on one sheet.
            renderer.RenderAll(sheets[i]);
        }
    } catch (...) {
        // A failed job is abandoned rather than left open.
        if (printer.Printing()) printer.Abort();
        throw;
    }
    printer.EndDoc();
}
