// Replay of recorded pages on a canvas, and the screen and printer outputs.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "model/BoardGeometry.h"
#include "page/LumoPage.h"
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
    const Extended a = std::floor(std::fabs(v) + 0.5L);
    return std::signbit(v) ? -a : a;
}

// Device coordinates of a box around a point, saturated rather than overflowing.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void TLumoPage::SelectOutput(uint8_t Output) {
    if (Output != 0) ReadPrinterGeometry();
    kal.Calibration = clCompToComp;
    kal.WorldRect = ToReal(WorldRect);
    kal.WorldOffset = ToReal(MarginRect);
    if (Output == 0) {
        kal.DeviceRect = ToReal(ScreenRect);
        kal.DeviceOffset = ToReal(ScreenOffset);
    } else if (Output == 1) {
        kal.DeviceRect = ToReal(PrinterRect);
        kal.DeviceOffset = RealRect(0, 0, 0, 0);
    }
    kal.Calibrate();
}

void TLumoPage::ReadPrinterGeometry() {
    if (!printer) throw EPrinterError("There is no default printer currently selected");
    printer->Refresh();
    TPrinterDeviceSettings ds;
    if (printer->DeviceSettings(ds)) {
        PrintSettings.Copies = static_cast<uint8_t>(ds.Copies & 0xFF);
        PrintSettings.ColorPrinter = ds.Color;
        PrintSettings.DeviceName = ds.DeviceName.substr(0, 32);
        printer->Refresh();
    }
    PrintSettings.DpiX = printer->DpiX();
    PrintSettings.DpiY = printer->DpiY();
    PrintSettings.PaperWidthDots =
        RoundHalfEven(static_cast<Extended>(PrintSettings.DpiX) / 25.4L * kSheetWidth);
    PrintSettings.PaperHeightDots =
        RoundHalfEven(static_cast<Extended>(PrintSettings.DpiY) / 25.4L * kA4SheetHeight);
    PrintSettings.PhysicalOffsetX = printer->PhysicalOffsetX();
    PrintSettings.PhysicalOffsetY = printer->PhysicalOffsetY();
    PrintSettings.PrintableWidth = printer->PageWidth();
    PrintSettings.PrintableHeight = printer->PageHeight();
    PrinterRect = TRect{0, 0, PrintSettings.PaperWidthDots, PrintSettings.PaperHeightDots};
    PhysicalOffsetRect = TRect{PrintSettings.PhysicalOffsetX, PrintSettings.PhysicalOffsetY,
                               PrintSettings.PaperWidthDots, PrintSettings.PaperHeightDots};
}

void TLumoPage::Show(int32_t PageNo) {
    if (canvas) RenderPage(PageNo);
}

void TLumoPage::Print(const std::vector<uint8_t>& PageList, bool OnOneSheet) {
    if (!canvas) return;
    SelectOutput(1);
    printer->BeginDoc(PrintSettings.Title);
    TCanvas* remembered = canvas;
    try {
        canvas = printer->Canvas();
        for (size_t i = 0; i < PageList.size(); ++i) {
            RenderPage(PageList[i]);
            if (i + 1 < PageList.size() && !OnOneSheet) printer->NewPage();
        }
    } catch (...) {
        // A failed job is abandoned rather than left open, and the screen canvas comes back.
        canvas = remembered;
        FDisplaying = false;
        if (printer->Printing()) printer->Abort();
        throw;
    }
    canvas = remembered;
    printer->EndDoc();
}

TColor TLumoPage::MapColor(TColor c) const {
    if (ColorDisplay == cdColor) return c;
    const uint32_t g = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
    if (ColorDisplay == cdMono) return g >= 181 ? 0xFFFFFFu : 0u;
    return g | (g << 8) | (g << 16);
}

void TLumoPage::ResetCanvas() {
    canvas->Font = TFont{};
    canvas->Font.Name = "Courier New CE";
    canvas->Font.Height = 10;
    canvas->Pen = TPen{};
    canvas->Brush = TBrush{};
}

void TLumoPage::RebuildFont() {
    pagedata::RebuildFontVariants(canvas->Font);
}

void TLumoPage::ReplayState(const TPgEl& el) {
    const auto& d = el.Data;
    TFont& f = canvas->Font;
    switch (el.Code) {
        case pcFontStyle:
            if (d.size() < 1) return;
            RebuildFont();
            f.Style = d[0];
            break;
        case pcFontColor:
            if (d.size() < 4) return;
            f.Color = MapColor(GetU32(d, 0));
            break;
        case pcFontName: {
            if (d.size() < 1) return;
            const size_t n = std::min<size_t>({d[0], 31, d.size() - 1});
            RebuildFont();
            f.Charset = 0;
            f.Name.assign(reinterpret_cast<const char*>(d.data()) + 1, n);
            break;
        }
        case pcFontWidth:
            if (d.size() < 10) return;
            f.Width = RoundHalfEven(kal.WidthToDevice(GetExt(d, 0)));
            break;
        case pcFontHeight:
            if (d.size() < 10) return;
            RebuildFont();
            f.Height = RoundHalfEven(kal.HeightToDevice(GetExt(d, 0)));
            break;
        case pcFontSize: {
            if (d.size() < 10) return;
            RebuildFont();
            const int32_t size = RoundHalfEven(kal.HeightToDevice(GetExt(d, 0)));
            // A point size: the character height (cell less internal leading) in device units.
            f.Height = RoundHalfEven(
                -RoundHalfAway(static_cast<Extended>(size) * canvas->PixelsPerInch() / 72));
            break;
        }
        case pcFontPitch:
            if (d.size() < 1) return;
            RebuildFont();
            f.Pitch = d[0] <= fpFixed ? static_cast<TFontPitch>(d[0]) : fpDefault;
            break;
        case pcFontWeight:
            if (d.size() < 4) return;
            f.Weight = static_cast<int32_t>(GetU32(d, 0));
            break;
        case pcFontCharset:
            if (d.size() < 1) return;
            RebuildFont();
            f.Charset = d[0];
            break;
        case pcFontRotate:
            if (d.size() < 10) return;
            f.Escapement = RoundHalfEven(GetExt(d, 0) * 10);
            break;
        case pcPenColor:
            if (d.size() < 4) return;
            canvas->Pen.Color = MapColor(GetU32(d, 0));
            break;
        case pcPenWidth:
            if (d.size() < 10) return;
            canvas->Pen.Width = RoundHalfEven(kal.HeightToDevice(GetExt(d, 0)));
            break;
        case pcPenMode:
            if (d.size() < 1) return;
            canvas->Pen.Mode = d[0] <= pmNotXor ? static_cast<TPenMode>(d[0]) : pmCopy;
            break;
        case pcPenStyle:
            if (d.size() < 1) return;
            canvas->Pen.Style = d[0] <= psInsideFrame ? static_cast<TPenStyle>(d[0]) : psSolid;
            break;
        case pcBrushColor:
            if (d.size() < 4) return;
            canvas->Brush.Color = MapColor(GetU32(d, 0));
            break;
        case pcBrushStyle:
            if (d.size() < 1) return;
            canvas->Brush.Style = d[0] <= bsDiagCross ? static_cast<TBrushStyle>(d[0]) : bsSolid;
            break;
        case pcTextJustify:
            if (d.size() < 1) return;
            FTextJustify = d[0];
            break;
        default:
            break;
    }
}

void TLumoPage::ReplayDrawing(const TPgEl& el) {
    const auto& d = el.Data;
    // Without a calibration ToDevice writes nothing; the points then stay at the origin.
    auto pt = [&](size_t at) {
        TPoint p;
        kal.ToDevice(GetExt(d, at), GetExt(d, at + 10), p.X, p.Y);
        return p;
    };
    switch (el.Code) {
        case pcRectangle: {
            if (d.size() < 40) return;
            const TPoint a = pt(0), b = pt(20);
            canvas->Rectangle(a.X, a.Y, b.X, b.Y);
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
            canvas->MoveTo(a.X, a.Y);
            canvas->LineTo(b.X, b.Y);
            break;
        }
        case pcStretchBitmap: {
            if (d.size() < 40 || !el.Bitmap) return;
            const TPoint a = pt(0), b = pt(20);
            canvas->StretchDraw(TRect{a.X, a.Y, b.X, b.Y}, *el.Bitmap);
            break;
        }
        case pcEllipse: {
            if (d.size() < 30) return;
            const TPoint c = pt(0);
            const Extended r = GetExt(d, 20);
            const int32_t rx = RoundHalfEven(kal.WidthToDevice(r));
            const int32_t ry = RoundHalfEven(kal.HeightToDevice(r));
            canvas->Ellipse(Saturate(int64_t(c.X) - rx), Saturate(int64_t(c.Y) - ry),
                            Saturate(int64_t(c.X) + rx + 1), Saturate(int64_t(c.Y) + ry + 1));
            break;
        }
        case pcArc: {
            if (d.size() < 80) return;
            const TPoint a = pt(0), b = pt(20), s = pt(40), e = pt(60);
            canvas->Arc(a.X, a.Y, b.X, b.Y, s.X, s.Y, e.X, e.Y);
            break;
        }
        case pcPolygon: {
            if (d.size() < 5) return;
            const size_t n = std::min<size_t>(GetU32(d, 0), (d.size() - 5) / 20);
            std::vector<TPoint> pts;
            pts.reserve(n);
            for (size_t i = 0; i < n; ++i) pts.push_back(pt(5 + 20 * i));
            canvas->Polygon(pts);
            break;
        }
        default:
            break;
    }
}

void TLumoPage::DrawPlainText(const TPgEl& el) {
    const auto& d = el.Data;
    if (d.size() < 25) return;
    const size_t n = std::min<size_t>(GetU32(d, 20), d.size() - 25);
    const std::string text(reinterpret_cast<const char*>(d.data()) + 25, n);
    int32_t x = 0, y = 0;
    kal.ToDevice(GetExt(d, 0), GetExt(d, 10), x, y);
    const TSize ext = canvas->TextExtent(text);
    int32_t dx = ext.cx, dy = ext.cy;
    if (FTextJustify & tjLeft) dx = 0;
    if (FTextJustify & tjCenter) dx = dx / 2;
    if (FTextJustify & tjTop) dy = 0;
    if (FTextJustify & tjMiddle) dy = dy / 2;
    const Extended a =
        static_cast<Extended>(canvas->Font.Escapement) / 10 * std::numbers::pi_v<Extended> / 180;
    const Extended ca = std::cos(a), sa = std::sin(a);
    const int32_t tx = RoundHalfEven(x - dx * ca - dy * sa);
    const int32_t ty = RoundHalfEven(y + dx * sa - dy * ca);
    canvas->TextOut(tx, ty, text);
}

void TLumoPage::RenderPage(int32_t PageNo) {
    if (PageNo < 0 || PageNo >= PageCount() || !canvas) return;
    FPageNumber = PageNo;
    FDisplaying = true;
    ResetCanvas();
    const size_t n = FPages[static_cast<size_t>(PageNo)].Elements.size();
    for (size_t i = 0; i < n; ++i) {
        if (OnDisplaying)
            OnDisplaying(this,
                         static_cast<uint8_t>(RoundHalfEven(static_cast<Extended>(i) / n * 100)));
        // The handler may have edited the pages: look the command up afresh each time.
        if (PageNo >= PageCount() || !canvas) break;
        const auto& els = FPages[static_cast<size_t>(PageNo)].Elements;
        if (i >= els.size()) break;
        const TPgEl& el = els[i];
        if (el.Code >= 100)
            ReplayState(el);
        else
            ReplayDrawing(el);
    }
    FDisplaying = false;
    FDisplayProcess = 100;
    if (OnDisplaying) OnDisplaying(this, 100);
}
