#pragma once
// The abstract 2D drawing surface the page engine, the list views and the dialogs draw on.
// Integer device coordinates, y downwards, with the conventions of the Windows GDI that the
// pictures rely on:
//  - Rectangle/Ellipse(l, t, r, b) cover their box without its right and bottom edge;
//  - LineTo leaves out its end point;
//  - TextOut places the top-left corner of the text cell at (x, y); the cell background is
//    filled with the brush colour while the brush style is bsSolid, left alone otherwise;
//  - Arc runs counter-clockwise from the ray towards (x3, y3) to the ray towards (x4, y4).
// The current font, pen and brush are plain values that callers read and write directly;
// each operation uses the values in effect when it is called.
#include <cstdint>
#include <string>
#include <vector>

struct TBitmap;

// 0x00BBGGRR: red in the lowest byte, black is 0.
using TColor = uint32_t;

// Named colours, 0x00BBGGRR.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clPurple = 0x800080;

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const TRect&) const = default;
};

// Font style bits.
using TFontStyles = uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

enum TPenMode : uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

enum TPenStyle : uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

struct TFont {
    std::string Name = "Courier New CE";
    // Device units. Positive: the cell height (ascent + descent). Negative: minus the
    // character height (cell less internal leading), as a point size gives it.
    int32_t Height = 10;
    int32_t Width = 0;   // average character width; 0 = the font's own
    int32_t Weight = 0;  // 0 = from the style (bold 700, else 400)
    TFontStyles Style = 0;
    uint8_t Charset = 0;     // 0 ANSI, 1 default, 2 symbol
    int32_t Escapement = 0;  // rotation in tenths of a degree, counter-clockwise
    TColor Color = 0;
    TFontPitch Pitch = fpDefault;
    bool operator==(const TFont&) const = default;
};

struct TPen {
    TColor Color = 0;
    int32_t Width = 0;  // device units; 0 draws one pixel wide
    TPenMode Mode = pmCopy;
    TPenStyle Style = psSolid;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = 0;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush&) const = default;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    TFont Font;
    TPen Pen;
    TBrush Brush;

    // Outlined with the pen, filled with the brush.
    virtual void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void Polygon(const std::vector<TPoint>& points) = 0;
    // The arc of the ellipse inscribed in (x1, y1)-(x2, y2), with the pen only.
    virtual void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                     int32_t x4, int32_t y4) = 0;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    // Text is single-byte Windows-1250 (raw symbol codes for the Symbol font).
    virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
    // Width along the baseline and cell height of the text in the current font, unrotated.
    virtual TSize TextExtent(const std::string& text) = 0;
    // The bitmap scaled into the rectangle; an empty bitmap draws nothing.
    virtual void StretchDraw(const TRect& rect, const TBitmap& bitmap) = 0;
    // The rectangle (without right and bottom edge) filled with the brush, no outline.
    virtual void FillRect(const TRect& rect) = 0;
    // Vertical device dots per inch (96 for the screen, the printer's resolution on a sheet).
    virtual int32_t PixelsPerInch() const = 0;

    int32_t TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int32_t TextHeight(const std::string& text) { return TextExtent(text).cy; }
};
