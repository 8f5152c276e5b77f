#include "results/Preview.h"

#include "model/BoardGeometry.h"
#include "page/Kalibrator.h"
#include "platform/Canvas.h"
#include "results/Report.h"

namespace {

// Gives the page set back to the board, also when a rendering fails half-way, so that the next
// DrawCircuit does not draw the board onto the preview image.
class BoardHandBack {
public:
    explicit BoardHandBack(TEditor& ed) : ed_(ed) {}
    BoardHandBack(const BoardHandBack&) = delete;
    BoardHandBack& operator=(const BoardHandBack&) = delete;
    ~BoardHandBack() {
        TLumoPage& p = ed_.Page;
        p.canvas = ed_.BoardCanvas;
        p.ScreenRect = TRect{0, 0, ed_.BoardWidth + 1, ed_.BoardHeight + 1};
        p.ScreenOffset = p.ScreenRect;
        p.WorldRect = kBoardSheet;
        p.SelectOutput(0);
    }

private:
    TEditor& ed_;
};

}  // namespace

void ShowPreviewPage(TEditor& ed, TCanvas* image, int32_t width, int32_t height, bool grid,
                     int32_t index) {
    if (image == nullptr) return;
    image->Brush.Color = 0xFFFFFF;
    image->Brush.Style = bsSolid;
    image->FillRect(TRect{0, 0, width, height});

    BoardHandBack handBack(ed);
    TLumoPage& p = ed.Page;
    p.canvas = image;
    // The 210 x 250 mm sheet is stretched over the whole image, each axis on its own scale;
    // MarginRect stays as the board set-up left it.
    p.ScreenRect = TRect{0, 0, width + 1, height + 1};
    p.ScreenOffset = p.ScreenRect;
    p.WorldRect = kPreviewSheet;
    p.SelectOutput(0);
    if (index == 0) {
        if (grid) p.Show(0);
        p.Show(1);
        p.Show(2);
        p.Show(3);
    } else if (index > 0) {
        p.Show(index + 3);
    }
}

void TPreview::SetPreviewScale(int32_t scrollX, int32_t scrollY, Extended divisor) {
    if (!(divisor > 0)) return;
    width_ = RoundHalfEven(kPreviewBaseWidth / divisor);
    height_ = RoundHalfEven(kPreviewBaseHeight / divisor);
    view_.ResizeImage(width_, height_);
    // The last 16 pixels of the image lie outside the scrollable area.
    rangeX_ = width_ - kPreviewScrollMargin;
    rangeY_ = height_ - kPreviewScrollMargin;
    scrollX_ = scrollX;
    scrollY_ = scrollY;
    view_.SetScroll(rangeX_, rangeY_, scrollX_, scrollY_);
    ShowPreviewPage(0);
}

void TPreview::ShowPreviewPage(int32_t index) {
    ::ShowPreviewPage(ed_, view_.ImageCanvas(), width_, height_, Siatka, index);
    view_.ImageRendered();
}

void TPreview::SelectFirstPage() {
    ed_.PageL.ClearSelection();
    if (ed_.PageL.Count() > 0) {
        ed_.PageL.Items[0].Selected = true;
        ed_.PageL.ItemFocused = 0;
    }
}

void TPreview::Res1Click() {
    SetPreviewScale(39, 32, 2.4L);
    SelectFirstPage();
}

void TPreview::Res2Click() {
    SetPreviewScale(95, 700, 1.3L);
    SelectFirstPage();
}

void TPreview::Res3Click() {
    SetPreviewScale(448, 700, 1.3L);
    SelectFirstPage();
}

void TPreview::PageLClick() {
    const int32_t sel = ed_.PageL.FirstSelected();
    // A click beside the entries leaves no selection: nothing to show.
    if (sel < 0) return;
    if (sel == 0) {
        Res1Click();
        return;
    }
    SetPreviewScale(0, 0, 1.3L);
    ShowPreviewPage(sel);
}

void TPreview::ImpOnClick() {
    BuildReport(ed_);
    ShowPreviewPage(0);
}

void TPreview::SiatkaClick() {
    ShowPreviewPage(0);
}
