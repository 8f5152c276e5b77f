#pragma once
// Fonts of the Qt canvas: the program's font names mapped onto the fonts Debian ships, GDI-style
// heights (positive = cell height, negative = character height) turned into pixel sizes, and
// Windows-1250 or raw symbol bytes turned into the text Qt draws. Built fonts are cached.
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"

// Something drawn once, for blitting onto raster images: the premultiplied pixels that hold
// ink, as horizontal spans.
struct TQtSprite {
    struct TSpan {
        int32_t Y, X, N;  // from the sprite's origin
        uint32_t First;   // index of the span's first pixel in Pixels
        bool Opaque;      // every pixel of the span: copied, not blended
    };
    QRect Box;  // the spans' bounds, from the sprite's origin
    std::vector<TSpan> Spans;
    std::vector<QRgb> Pixels;
    std::vector<uint8_t> Rgb;  // Pixels as red, green, blue bytes, for opaque spans on RGB888
    // The spans of the image's pixels that are not fully transparent.
    void Collect(const QImage& image);
};

// A text already laid out in one font: its advance and, once drawn, its shaped glyphs, so that
// a replay neither shapes nor measures the same label twice.
struct TQtLaidText {
    int32_t Width = 0;
    bool Shaped = false;
    qreal Baseline = 0;  // baseline of the runs below the top of their line
    QList<QGlyphRun> Runs;
    // The drawn glyphs in one colour.
    bool SpriteMade = false;
    QRgb SpriteColor = 0;
    QPoint SpriteOffset;  // of the sprite's origin from the cell's top-left
    TQtSprite Sprite;
};

class TQtFontCache;

// How a font's single-byte text becomes characters: Windows-1250 letters; the Adobe Symbol
// encoding turned into Unicode Greek ('m' is μ, 'W' is Ω), drawn from a text font so that a
// PDF's text layer reads the Greek letters; or raw codes for a picture font (Wingdings, the
// symbol character set), whose glyphs sit at the byte codes themselves.
enum class TTextCoding : uint8_t { Cp1250, Greek, Raw };

struct TQtFontEntry {
    QFont Font;
    QFontMetrics Metrics;
    int32_t Ascent = 0;      // baseline below the top of the cell
    int32_t CellHeight = 0;  // the height text is laid out on
    TTextCoding Coding = TTextCoding::Cp1250;
    std::unordered_map<std::string, TQtLaidText> Texts;
    TQtFontCache* Owner = nullptr;  // told when Texts grows or is emptied

    explicit TQtFontEntry(const QFont& f) : Font(f), Metrics(f) {}
    // The cached layout of the text; shaped only when `shaped` is asked for.
    TQtLaidText& Lay(const std::string& text, TTextCoding coding, bool shaped);
};

// Works out what the first font of `font`'s family and style with a cell height needs (its
// cell height per pixel, from a large probe of the font), on any thread: the program does it
// for the board's fonts while the window is built.
void PrepareFontFamily(const TFont& font);

class TQtFontCache {
public:
    // The entry for the font attributes that shape glyphs (name, height, width, weight, style,
    // pitch, and whether the character set is the symbol set); colour and rotation are applied
    // at drawing time.
    TQtFontEntry& Get(const TFont& font);
    void Clear();
    size_t Size() const { return FEntries.size(); }
    // Drawn shapes (polygons, arcs, ellipses, slanted lines) by their pen, brush and geometry
    // relative to their sprite's origin: replays draw the same symbols again and again. Bounded;
    // emptied with the texts.
    std::unordered_map<std::string, TQtSprite>& Shapes() { return FShapes; }
    // Changes whenever entries or laid texts are dropped: pointers into the cache taken before
    // are then no longer valid.
    uint64_t Generation() const { return FGeneration; }
    // Bookkeeping of the entries: a text was laid out anew, or an entry's texts were dropped.
    void TextAdded();
    void TextsDropped(size_t count);

private:
    std::unordered_map<std::string, std::unique_ptr<TQtFontEntry>> FEntries;
    std::unordered_map<std::string, TQtSprite> FShapes;
    uint64_t FGeneration = 0;
    size_t FTexts = 0;
};

// The cache every canvas on the application's thread draws with, so that a new canvas (the
// preview makes one on every rescale) finds the labels the board and earlier images already
// shaped and drew. Emptied when the application object goes away.
TQtFontCache& SharedFontCache();
// Empties the shared cache (the first compute after start-up, for the benchmarks).
void ClearSharedTextCache();

// The family Qt is asked for, for one of the program's font names.
QString MapFontFamily(const std::string& name);
// Whether text in this font is passed as raw byte codes rather than Windows-1250 letters.
bool IsRawSymbolFont(const std::string& name);
// The coding of text in a font of this name and character set.
TTextCoding CodingOf(const std::string& name, uint8_t charset);
// The program's single-byte text for Qt in the given coding.
QString ToQString(const std::string& bytes, TTextCoding coding);
inline QString ToQString(const std::string& bytes, bool rawSymbols) {
    return ToQString(bytes, rawSymbols ? TTextCoding::Raw : TTextCoding::Cp1250);
}
