#pragma once
// The results preview's core: the size of the preview image VRys, the scroll state of its
// viewport, the three prepared views, the page list and the rendering of one view by borrowing
// the board's page set Page and handing it back afterwards.
#include <cstdint>

#include "editor/EditorState.h"
#include "model/BoardGeometry.h"
#include "platform/Numbers.h"

class TCanvas;

// What the preview core needs from the window that shows VRys. Tests give a fake.
class IPreviewView {
public:
    virtual ~IPreviewView() = default;
    // VRys and its 24-bit bitmap take the new size (contents undefined until rendered).
    virtual void ResizeImage(int32_t width, int32_t height) = 0;
    // The canvas of VRys's bitmap; valid until the next ResizeImage.
    virtual TCanvas* ImageCanvas() = 0;
    // Scroller's ranges (the part of the image that can be scrolled to) and the wanted
    // positions, which the viewport limits to what its range allows.
    virtual void SetScroll(int32_t rangeX, int32_t rangeY, int32_t posX, int32_t posY) = 0;
    // The image was rendered anew and wants repainting.
    virtual void ImageRendered() {}
};

// The sheet shown in the preview, 210 x 250 mm, spread over an image of these pixels at d = 1.
inline constexpr int32_t kPreviewBaseWidth = 1260;
inline constexpr int32_t kPreviewBaseHeight = 1436;
// The last pixels of the image that lie outside the viewport's scroll range.
inline constexpr int32_t kPreviewScrollMargin = 16;

// Renders one entry of the page list onto `image` (width x height pixels): 0 is the composite
// view (the grid page 0 when `grid`, then pages 1, 2 and 3), n >= 1 is page n + 3. The image is
// filled white first; Page is attached to it for the rendering and then given back to the board
// (canvas, rectangles and screen output as the board set-up leaves them).
void ShowPreviewPage(TEditor& ed, TCanvas* image, int32_t width, int32_t height, bool grid,
                     int32_t index, const TRect& sheetMm = kPreviewSheet);

class TPreview {
public:
    TPreview(TEditor& ed, IPreviewView& view) : ed_(ed), view_(view) {}

    TEditor& Editor() { return ed_; }

    // The image VRys: its design size until the first SetPreviewScale.
    int32_t ImageWidth() const { return width_; }
    int32_t ImageHeight() const { return height_; }
    // Scroller's ranges and the positions last asked for (before the viewport limits them).
    int32_t ScrollRangeX() const { return rangeX_; }
    int32_t ScrollRangeY() const { return rangeY_; }
    int32_t ScrollX() const { return scrollX_; }
    int32_t ScrollY() const { return scrollY_; }

    // The grid box "Siatka punktów"; the impedance box lives in the editor state (ImpOn),
    // because the report reads it.
    bool Siatka = true;

    // Sizes the image from the divisor (Round(1260 / d) x Round(1436 / d), halves to even),
    // sets the scroll ranges and positions, then renders the composite view.
    void SetPreviewScale(int32_t scrollX, int32_t scrollY, Extended divisor);
    // Renders entry `index` of the page list at the current size.
    void ShowPreviewPage(int32_t index);

    // The view buttons: "&Układ" (small scale, the circuit), "&Rozpływ prądów" (large scale,
    // the diagram and currents), "&Parametry" (large scale, the third and parameter columns).
    // Each selects the first entry of the page list afterwards without rendering again.
    void Res1Click();
    void Res2Click();
    void Res3Click();
    // The page list's selection (ed.PageL) has changed.
    void PageLClick();
    // ed.ImpOn has changed: the report is recorded again and the composite view shown.
    void ImpOnClick();
    // Siatka has changed: the composite view is rendered again.
    void SiatkaClick();

private:
    void SelectFirstPage();

    TEditor& ed_;
    IPreviewView& view_;
    int32_t width_ = 12;
    int32_t height_ = 14;
    int32_t rangeX_ = 0;
    int32_t rangeY_ = 0;
    int32_t scrollX_ = 0;
    int32_t scrollY_ = 0;
};
