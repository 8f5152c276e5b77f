#pragma once
// A multi-page display list. Callers set drawing attributes and call drawing operations in
// world units (millimetres); each call appends one command to the current page. A page is
// replayed later, as often as needed, on any canvas through the page's own calibrator `kal`.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "page/Kalibrator.h"
#include "platform/Canvas.h"

struct TBitmap;
class TPrinter;

// Text justification bits.
using TJustify = uint8_t;
inline constexpr TJustify tjLeft = 1;
inline constexpr TJustify tjCenter = 2;
inline constexpr TJustify tjRight = 4;
inline constexpr TJustify tjTop = 8;
inline constexpr TJustify tjMiddle = 16;
inline constexpr TJustify tjBottom = 32;

enum TColorDisplay : uint8_t { cdColor, cdGray, cdMono };

// Command codes.
enum : int32_t {
    pcRectangle = 1,
    pcTextOut = 2,
    pcMarkupText = 3,
    pcLine = 5,
    pcStretchBitmap = 8,
    pcEllipse = 9,
    pcArc = 10,
    pcPolygon = 11,
    pcFontStyle = 101,
    pcFontColor = 102,
    pcFontName = 103,
    pcFontWidth = 104,
    pcFontHeight = 105,
    pcFontSize = 106,
    pcFontPitch = 107,
    pcFontWeight = 108,
    pcFontCharset = 109,
    pcFontRotate = 110,
    pcPenColor = 151,
    pcPenWidth = 152,
    pcPenMode = 153,
    pcPenStyle = 154,
    pcBrushColor = 181,
    pcBrushStyle = 182,
    pcTextJustify = 201,
};

// One recorded command. Data holds the operands (reals as 10-byte extended, integers
// little-endian). The bitmap of a StretchBitmap command is held by reference only, in Bitmap;
// its 32-bit slot at offset 40 of Data stays zero, since a pointer does not fit there.
struct TPgEl {
    int32_t Code = 0;
    std::vector<uint8_t> Data;
    const TBitmap* Bitmap = nullptr;
};

struct TPgF {
    std::vector<TPgEl> Elements;
};

struct TPointEx {
    Extended X = 0;
    Extended Y = 0;
};
using TPointExArray = std::vector<TPointEx>;

struct TPrintSettings {
    uint8_t Copies = 1;
    bool ColorPrinter = true;
    int32_t DpiX = 0;
    int32_t DpiY = 0;
    int32_t PaperWidthDots = 0;
    int32_t PaperHeightDots = 0;
    int32_t PhysicalOffsetX = 0;
    int32_t PhysicalOffsetY = 0;
    int32_t PrintableWidth = 0;
    int32_t PrintableHeight = 0;
    std::string DeviceName;  // at most 32 characters
    std::string Title;       // document name of print jobs
};

class TLumoPage;
using TOnDisplayingEvent = std::function<void(TLumoPage* Sender, uint8_t Proc)>;

class TLumoPage {
public:
    TLumoPage();

    // Where rendering draws; not owned.
    TCanvas* canvas = nullptr;
    // The printing service for SelectOutput(1) and Print; not owned.
    TPrinter* printer = nullptr;
    TKalibrator kal;
    TColorDisplay ColorDisplay = cdColor;
    TOnDisplayingEvent OnDisplaying;

    TRect WorldRect;           // world units
    TRect MarginRect;          // Left/Top added to every recorded x/y at output
    TRect ScreenRect;          // device pixels
    TRect ScreenOffset;        // Left/Top subtracted at screen output
    TRect PrinterRect;         // printer dots
    TRect PhysicalOffsetRect;  // printer dots
    TPrintSettings PrintSettings;

    // Properties. Every setter stores the value and records one command (also when the value
    // does not change).
    TFontStyles FontStyle() const { return FFontStyle; }
    void SetFontStyle(TFontStyles v);
    const std::string& FontName() const { return FFontName; }
    void SetFontName(const std::string& v);  // the command keeps the first 31 characters
    Extended FontWidth() const { return FFontWidth; }
    void SetFontWidth(Extended v);
    Extended FontHeight() const { return FFontHeight; }
    void SetFontHeight(Extended v);
    Extended FontSize() const { return FFontSize; }
    void SetFontSize(Extended v);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor v);
    TFontPitch FontPitch() const { return FFontPitch; }
    void SetFontPitch(TFontPitch v);
    int32_t FontWeight() const { return FFontWeight; }
    void SetFontWeight(int32_t v);
    uint8_t FontCharset() const { return FFontCharset; }
    void SetFontCharset(uint8_t v);
    Extended FontRotate() const { return FFontRotate; }
    void SetFontRotate(Extended v);
    // Normalised before storing and recording: tjLeft added without tjCenter/tjRight, tjTop
    // added without tjMiddle/tjBottom.
    TJustify TextJustify() const { return FTextJustify; }
    void SetTextJustify(TJustify v);
    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor v);
    Extended PenWidth() const { return FPenWidth; }
    void SetPenWidth(Extended v);
    TPenMode PenMode() const { return FPenMode; }
    void SetPenMode(TPenMode v);
    TPenStyle PenStyle() const { return FPenStyle; }
    void SetPenStyle(TPenStyle v);
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor v);
    TBrushStyle BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(TBrushStyle v);
    bool Displaying() const { return FDisplaying; }
    uint8_t DisplayProcess() const { return FDisplayProcess; }

    // Page management. Setting PageNumber past the end grows the list with empty pages.
    int32_t PageNumber() const { return FPageNumber; }
    void SetPageNumber(int32_t v);
    void Clear();
    void NewPage();
    void DeleteLastPage();
    void ClearPages(const std::vector<uint8_t>& PageList);
    // Pages `first` (at least 1) to the last, moved out: the set keeps pages 0..first-1, and
    // the caller decides when the commands of the others are freed.
    std::vector<TPgF> TakePagesFrom(int32_t first);
    int32_t PageCount() const;
    const std::vector<TPgF>& Pages() const { return FPages; }

    // Drawing operations, world units.
    void Rectangle(Extended X1, Extended Y1, Extended X2, Extended Y2);
    void TextOut(Extended X, Extended Y, const std::string& Text);     // nothing when empty
    void MarkupText(Extended X, Extended Y, const std::string& Text);  // nothing when empty
    void Line(Extended X1, Extended Y1, Extended X2, Extended Y2);
    // The bitmap must outlive every rendering of the page.
    void StretchBitmap(Extended X1, Extended Y1, Extended X2, Extended Y2, const TBitmap* Bitmap);
    void Ellipse(Extended X, Extended Y, Extended R);
    void Arc(Extended X1, Extended Y1, Extended X2, Extended Y2, Extended X3, Extended Y3,
             Extended X4, Extended Y4);
    void Polygon(const TPointExArray& Points);

    // Output through the fields above, for callers that keep one output on the page set; the
    // outputs of the program build their own TRenderTarget (page/PageRenderer.h) instead.
    // 0 loads kal for the screen, 1 for the printer (reading its geometry first).
    void SelectOutput(uint8_t Output);
    // Throws EPrinterError without a usable printer.
    void ReadPrinterGeometry();
    void Show(int32_t PageNo);
    void Print(const std::vector<uint8_t>& PageList, bool OnOneSheet);
    void RenderPage(int32_t PageNo);

private:
    TPgEl& Append(int32_t code, size_t length);
    void RecordExt(int32_t code, Extended v);
    void RecordByte(int32_t code, uint8_t v);
    void RecordInt(int32_t code, uint32_t v);
    void RecordCoords(int32_t code, std::initializer_list<Extended> values, size_t length);
    void RecordText(int32_t code, Extended X, Extended Y, const std::string& Text);

    TFontStyles FFontStyle = 0;
    std::string FFontName = "Courier New CE";
    Extended FFontWidth = 0;
    Extended FFontHeight = 10;
    Extended FFontSize = 10;
    Extended FPenWidth = 0;
    Extended FFontRotate = 0;
    TColor FFontColor = 0;
    TColor FPenColor = 0;
    TColor FBrushColor = 0;
    int32_t FFontWeight = 0;
    int32_t FPageNumber = 0;
    TFontPitch FFontPitch = fpDefault;
    uint8_t FFontCharset = 0;
    TJustify FTextJustify = 0;
    TPenMode FPenMode = pmCopy;
    TPenStyle FPenStyle = psSolid;
    TBrushStyle FBrushStyle = bsSolid;
    bool FDisplaying = false;
    uint8_t FDisplayProcess = 0;
    std::vector<TPgF> FPages;
};
