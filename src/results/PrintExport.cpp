#include "results/PrintExport.h"

#include <vector>

#include "editor/DrawCircuit.h"
#include "model/BoardGeometry.h"
#include "page/LumoPage.h"
#include "page/PageRenderer.h"

namespace {

// Brackets an output by PrintMode: on and redrawn at the start; at the end (also when the
// output fails, so that a printer or file error never leaves the board stuck in print mode)
// set to `after` and redrawn.
class PrintModeBracket {
public:
    PrintModeBracket(TEditor& ed, bool after) : ed_(ed), after_(after) {
        ed_.PrintMode = true;
        DrawCircuit(ed_);
    }
    PrintModeBracket(const PrintModeBracket&) = delete;
    PrintModeBracket& operator=(const PrintModeBracket&) = delete;
    ~PrintModeBracket() {
        ed_.PrintMode = after_;
        try {
            DrawCircuit(ed_);
        } catch (...) {
            // Drawing has nothing to fail on; never let a destructor throw.
        }
    }

private:
    TEditor& ed_;
    bool after_;
};

void PrintPages(TEditor& ed, IOutputHost& host, const std::vector<uint8_t>& pages, bool after) {
    TPrinter* printer = host.SetupPrinter();
    if (printer == nullptr) return;
    PrintModeBracket mode(ed, after);
    // The whole A4 sheet, all pages on it, with the board's margin.
    const TRenderTarget sheet = PrinterTarget(*printer, kA4Sheet, ed.Board.MarginRect);
    PrintJob(ed.Page, sheet, {std::vector<int32_t>(pages.begin(), pages.end())},
             ed.Page.PrintSettings.Title);
}

void SaveBitmap(TEditor& ed, IOutputHost& host, bool after) {
    const std::optional<std::string> path = host.ChooseBitmapFile();
    if (!path || path->empty()) return;
    PrintModeBracket mode(ed, after);
    host.WriteBitmap(*path);
}

// The preview's page list entry k (from 0): the composite view for 0, else page k + 3.
std::vector<uint8_t> PreviewSheetPages(const TEditor& ed) {
    const int32_t sel = ed.PageL.FirstSelected();
    if (sel <= 0) return {1, 2, 3};
    const int32_t page = sel + 3;
    // Page numbers travel as bytes; an entry past that cannot name a page.
    if (page > 255) return {};
    return {static_cast<uint8_t>(page)};
}

}  // namespace

void PreviewPrintBClick(TEditor& ed, IOutputHost& host) {
    PrintPages(ed, host, PreviewSheetPages(ed), ed.PrintMode);
}

void PreviewSaveBMPClick(TEditor& ed, IOutputHost& host) {
    SaveBitmap(ed, host, ed.PrintMode);
}

void BoardPrintBClick(TEditor& ed, IOutputHost& host) {
    PrintPages(ed, host, {2, 1}, false);
}

void BoardSaveBMPClick(TEditor& ed, IOutputHost& host) {
    SaveBitmap(ed, host, false);
}
