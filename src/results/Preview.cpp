#include "results/Preview.h"

#include "model/BoardGeometry.h"
#include "page/PageRenderer.h"
#include "platform/Canvas.h"
#include "results/Report.h"

void ShowPreviewPage(TEditor& ed, TCanvas* image, int32_t width, int32_t height, bool grid,
                     int32_t index, const TRect& sheetMm) {
    if (image == nullptr) return;
    image->Brush.Color = 0xFFFFFF;
    image->Brush.Style = bsSolid;
    image->FillRect(TRect{0, 0, width, height});

    // The sheet (the preview's 210 x 250 mm unless told) is stretched over the whole image,
    // each axis on its own scale, with the board's margin.
    const TRect screen{0, 0, width + 1, height + 1};
    TPageRenderer sheet(ed.Page, ScreenTarget(image, sheetMm, ed.Board.MarginRect, screen, screen));
    if (index == 0) {
        if (grid) sheet.Render(0);
        sheet.Render(1);
        sheet.Render(2);
        sheet.Render(3);
    } else if (index > 0) {
        sheet.Render(index + 3);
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
