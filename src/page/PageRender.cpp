// The page set's own output: its fields make the render target, and the replay's end state
// (page number, justification, calibrator) is handed back to it.
#include "page/LumoPage.h"
#include "page/PageRenderer.h"
#include "platform/Printer.h"

namespace {

// Output stays Screen here even though the printer fields are filled in, so a caller that wants
// the printer must set it afterwards.
TRenderTarget FieldTarget(const TLumoPage& p, TCanvas* canvas) {
    TRenderTarget t = ScreenTarget(canvas, p.WorldRect, p.MarginRect, p.ScreenRect, p.ScreenOffset);
    t.Printer = p.printer;
    t.PrinterRect = p.PrinterRect;
    t.ColorDisplay = p.ColorDisplay;
    return t;
}

}  // namespace

// Output 0 selects the screen and 1 the printer. A higher value refreshes the printer geometry and
// the world side of kal but keeps its device rectangle and offset.
void TLumoPage::SelectOutput(uint8_t Output) {
    // This comes before FieldTarget, which copies the PrinterRect that it updates.
    if (Output != 0) ReadPrinterGeometry();
    TRenderTarget t = FieldTarget(*this, canvas);
    if (Output == 1) t.Output = TOutputKind::Printer;
    const TKalibrator loaded = TargetCalibrator(t);
    kal.Calibration = loaded.Calibration;
    kal.WorldRect = loaded.WorldRect;
    kal.WorldOffset = loaded.WorldOffset;
    if (Output <= 1) {
        kal.DeviceRect = loaded.DeviceRect;
        kal.DeviceOffset = loaded.DeviceOffset;
    }
    kal.Calibrate();
}

void TLumoPage::ReadPrinterGeometry() {
    if (!printer) throw EPrinterError("There is no default printer currently selected");
    // The new settings replace the whole structure, so the title is carried across by hand. The
    // leading :: below selects the free function; without it the name would mean this method.
    const std::string title = PrintSettings.Title;
    PrintSettings = ::ReadPrinterGeometry(*printer);
    PrintSettings.Title = title;
    PrinterRect = TRect{0, 0, PrintSettings.PaperWidthDots, PrintSettings.PaperHeightDots};
    PhysicalOffsetRect = TRect{PrintSettings.PhysicalOffsetX, PrintSettings.PhysicalOffsetY,
                               PrintSettings.PaperWidthDots, PrintSettings.PaperHeightDots};
}

void TLumoPage::Show(int32_t PageNo) {
    if (canvas) RenderPage(PageNo);
}

void TLumoPage::Print(const std::vector<uint8_t>& PageList, bool OnOneSheet) {
    if (!canvas) return;
    // Refreshes PrinterRect before it is copied into the job's target below.
    SelectOutput(1);
    std::vector<std::vector<int32_t>> sheets;
    for (uint8_t p : PageList) {
        if (OnOneSheet && !sheets.empty())
            sheets.back().push_back(p);
        else
            sheets.push_back({p});
    }
    TRenderTarget t = FieldTarget(*this, nullptr);
    t.Output = TOutputKind::Printer;
    PrintJob(*this, t, sheets, PrintSettings.Title);
    // The page number ends on the last listed page that exists: with three pages and the list 0,
    // 2, 7 it becomes 2. If none exists it stays as it was.
    for (auto it = PageList.rbegin(); it != PageList.rend(); ++it)
        if (*it < PageCount()) {
            FPageNumber = *it;
            break;
        }
}

void TLumoPage::RenderPage(int32_t PageNo) {
    if (PageNo < 0 || PageNo >= PageCount() || !canvas) return;
    FPageNumber = PageNo;
    // The renderer takes only the canvas, colour mode and progress handler from this target; the
    // mapping comes from kal as last calibrated.
    TRenderTarget t = FieldTarget(*this, canvas);
    const TPageRenderer* replay = nullptr;
    // The handler sees the page set as displaying until the closing event.
    t.OnProgress = [this, &replay](uint8_t proc) {
        // Render clears its flag before the final event, so the handler then sees FDisplaying
        // false and the progress at 100.
        FDisplaying = replay->Displaying();
        if (!FDisplaying) FDisplayProcess = 100;
        if (OnDisplaying) OnDisplaying(this, proc);
    };
    TPageRenderer renderer(*this, t, kal);
    replay = &renderer;
    // The page set's own output keeps its justification from one replay to the next.
    renderer.SetStartJustify(FTextJustify);
    FDisplaying = true;
    try {
        renderer.Render(PageNo);
    } catch (...) {
        FDisplaying = false;
        throw;
    }
    FDisplaying = false;
    FTextJustify = renderer.TextJustify();
    FDisplayProcess = 100;
}
