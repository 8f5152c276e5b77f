#pragma once
// Rendering of recorded pages onto one output. Every output (the board, the preview image, a
// printed sheet, an exported bitmap, the command-line report, a pager icon) builds its own
// target; a rendering reads the pages and never changes them, and its replay state (calibrator,
// justification, the canvas attributes) starts afresh for every page it renders.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "page/Kalibrator.h"
#include "page/LumoPage.h"
#include "page/PageMarkup.h"
#include "platform/Canvas.h"

class TPrinter;

enum class TOutputKind : uint8_t { Screen, Printer };

struct TRenderTarget {
    // Where the replay draws; for a printer the sheet's canvas, which PrintJob attaches.
    TCanvas* Canvas = nullptr;
    TPrinter* Printer = nullptr;
    TOutputKind Output = TOutputKind::Screen;
    TRect WorldRect;     // world units
    TRect MarginRect;    // Left/Top added to every recorded x/y
    TRect ScreenRect;    // device pixels, for the screen
    TRect ScreenOffset;  // Left/Top subtracted at screen output
    TRect PrinterRect;   // printer dots, for the printer (PrinterTarget reads it)
    TColorDisplay ColorDisplay = cdColor;
    // Progress of each page in percent: before every command and 100 at the end.
    std::function<void(uint8_t Proc)> OnProgress;
};

// The calibrator that maps the target's world onto its device (millimetres, device axes).
TKalibrator TargetCalibrator(const TRenderTarget& target);

// A screen target: the world rectangle stretched over the device rectangle.
TRenderTarget ScreenTarget(TCanvas* canvas, const TRect& world, const TRect& margin,
                           const TRect& screen, const TRect& offset);

// What the printer reports: settings and the A4 sheet in its dots. Throws EPrinterError
// without a usable printer.
TPrintSettings ReadPrinterGeometry(TPrinter& printer);

// A printer target for the whole sheet: reads the printer's geometry (into `learnt` when given).
TRenderTarget PrinterTarget(TPrinter& printer, const TRect& world, const TRect& margin,
                            TPrintSettings* learnt = nullptr);

// Replays pages of one page set on one target.
class TPageRenderer {
public:
    TPageRenderer(const TLumoPage& pages, const TRenderTarget& target);
    // With a calibrator loaded by the caller (the page set's own `kal`).
    TPageRenderer(const TLumoPage& pages, const TRenderTarget& target, const TKalibrator& kal);

    // Replays page PageNo; page numbers outside the list and a missing canvas do nothing.
    // Each page starts from the reset canvas and justification, whatever came before.
    void Render(int32_t PageNo);
    void RenderAll(const std::vector<int32_t>& PageList) {
        for (int32_t p : PageList) Render(p);
    }

    bool Displaying() const { return FDisplaying; }
    // The justification of the last command replayed.
    TJustify TextJustify() const { return FJustify; }
    void SetCanvas(TCanvas* canvas) { FCanvas = canvas; }
    // The justification every page starts from (empty unless a caller carries its own over).
    void SetStartJustify(TJustify j) { FStartJustify = j; }
    const TKalibrator& Kal() const { return FKal; }

private:
    void ResetCanvas();
    void ReplayState(const TPgEl& el);
    void ReplayDrawing(const TPgEl& el);
    void DrawPlainText(const TPgEl& el);
    void DrawMarkupText(const TPgEl& el);
    TColor MapColor(TColor c) const;

    const TLumoPage& FPages;
    TCanvas* FCanvas;
    TKalibrator FKal;
    TColorDisplay FColorDisplay;
    std::function<void(uint8_t)> FOnProgress;
    std::vector<TMarkupItem> FMarkup;  // the parsed text being laid out, storage reused
    TJustify FStartJustify = 0;
    TJustify FJustify = 0;
    bool FDisplaying = false;
};

// One print job on target.Printer, document name `title`: each entry of `sheets` is one sheet,
// its pages drawn over one another in order. A job that fails is aborted, not left open.
void PrintJob(const TLumoPage& pages, const TRenderTarget& target,
              const std::vector<std::vector<int32_t>>& sheets, const std::string& title);
