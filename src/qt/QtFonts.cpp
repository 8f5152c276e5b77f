#include "qt/QtFonts.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QStringDecoder>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace {

// Changes ASCII letters only, whatever the locale; bytes from 0x80 up pass through unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Cell height per pixel of size, per family and style: the font's own ascent/descent ratio.
// Worked out at most once, also when a thread prepares it while another asks.
qreal CellRatio(const QFont& f) {
    static std::mutex mutex;
    static std::map<std::pair<QString, int>, qreal> ratios;
    const auto key =
        std::make_pair(f.family(), int(f.bold()) | (int(f.italic()) << 1) | (f.weight() << 2));
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = ratios.find(key);
    if (it != ratios.end()) return it->second;
    QFont probe(f);
    probe.setPixelSize(1000);
    probe.setStretch(100);
    const QFontMetricsF m(probe);
    qreal r = (m.ascent() + m.descent()) / 1000.0;
    if (!(r > 0.1 && r < 10)) r = 1.15;
    ratios.emplace(key, r);
    return r;
}

}  // namespace

QString MapFontFamily(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "courier new ce" || n == "courier new" || n == "courier") return "Liberation Mono";
    if (n == "times new roman" || n == "times new roman ce" || n == "times")
        return "Liberation Serif";
    if (n == "ms sans serif" || n == "arial" || n == "arial ce") return "Liberation Sans";
    // Greek letters come from a text font that has them, so that they match the text around.
    if (n == "symbol") return "Liberation Sans";
    if (n == "wingdings") return "D050000L";
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

bool IsRawSymbolFont(const std::string& name) {
    const std::string n = Lower(name);
    return n == "symbol" || n == "wingdings";
}

TTextCoding CodingOf(const std::string& name, uint8_t charset) {
    const std::string n = Lower(name);
    // The name is tested before the character set, so "symbol" is read as Greek even with
    // character set 2.
    if (n == "symbol") return TTextCoding::Greek;
    if (n == "wingdings" || charset == 2) return TTextCoding::Raw;
    return TTextCoding::Cp1250;
}

namespace {

// The Adobe Symbol encoding's letters: A-Z and a-z to Greek; other codes keep their value.
char16_t SymbolToUnicode(unsigned char b) {
    static constexpr char16_t kUpper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
                                            0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D,
                                            0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5,
                                            0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
    // 'j' is the symbol face's curly phi; it is the letter φ, and copied text should say so.
    static constexpr char16_t kLower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
                                            0x03B7, 0x03B9, 0x03C6, 0x03BA, 0x03BB, 0x03BC, 0x03BD,
                                            0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5,
                                            0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
    if (b >= 'A' && b <= 'Z') return kUpper[b - 'A'];
    if (b >= 'a' && b <= 'z') return kLower[b - 'a'];
    switch (b) {
        case 0xB0:
            return 0x00B0;  // degree
        case 0xB1:
            return 0x00B1;  // plus-minus
        case 0xB3:
            return 0x2265;  // greater than or equal
        case 0xAB:
            return 0x2194;  // left-right arrow
        case 0xAC:
            return 0x2190;  // left arrow
        case 0xB4:
            return 0x00D7;  // times
        case 0xB8:
            return 0x00F7;  // divide
        case 0xBB:
            return 0x2248;  // almost equal
        case 0xD6:
            return 0x221A;  // square root
        case 0xD7:
            return 0x22C5;  // dot operator
        default:
            return b < 0x80 ? b : 0xFFFD;
    }
}

}  // namespace

QString ToQString(const std::string& bytes, TTextCoding coding) {
    const bool rawSymbols = coding == TTextCoding::Raw;
    if (coding == TTextCoding::Greek) {
        // Each byte gives exactly one UTF-16 unit, so the string gets its final length at once and
        // the loop fills every position.
        QString r(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
        QChar* out = r.data();
        for (unsigned char b : bytes) *out++ = QChar(SymbolToUnicode(b));
        return r;
    }
    // Built once, at the first call that is not Greek. If Qt has no decoder for the code page,
    // every byte maps to its own value.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        QStringDecoder dec("windows-1250");
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            const QString s = dec.isValid() ? dec.decode(QByteArrayView(&c, 1)) : QString();
            // Bytes the code page leaves undefined keep their own value.
            t[static_cast<size_t>(i)] =
                s.size() == 1 ? s.at(0).unicode() : static_cast<char16_t>(i);
        }
        return t;
    }();
    QString r(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = r.data();
    for (unsigned char b : bytes) *out++ = QChar(rawSymbols ? static_cast<char16_t>(b) : table[b]);
    return r;
}

// Measures a text on its first request and shapes it on the first request with `shaped`, so a text
// that is only measured never pays for a layout. The key is the text alone: a later call with
// another coding would get the earlier result, so callers must keep to one coding per entry.
// Adding texts leaves earlier references valid, because unordered_map does not move its elements;
// dropping them ends those references.
TQtLaidText& TQtFontEntry::Lay(const std::string& text, TTextCoding coding, bool shaped) {
    auto it = Texts.find(text);
    if (it == Texts.end()) {
        // Labels repeat from replay to replay; the bound keeps odd texts from piling up.
        if (Texts.size() > 4096) {
            // The owner must hear the count before the clear, which sets it to zero.
            if (Owner) Owner->TextsDropped(Texts.size());
            Texts.clear();
        }
        it = Texts.emplace(text, TQtLaidText{}).first;
        if (Owner) Owner->TextAdded();
        it->second.Width = Metrics.horizontalAdvance(ToQString(text, coding));
    }
    TQtLaidText& t = it->second;
    if (shaped && !t.Shaped) {
        QTextLayout layout(ToQString(text, coding), Font);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            // With the line at the origin, glyph positions in the runs count from the line's top
            // left, as Baseline does.
            line.setPosition(QPointF(0, 0));
            t.Baseline = line.ascent();
        }
        t.Runs = layout.glyphRuns();
        t.Shaped = true;
    }
    return t;
}

namespace {

// The font before its size: family, weight and style.
QFont FamilyFont(const TFont& font) {
    QFont f(MapFontFamily(font.Name));
    if (font.Weight != 0)
        f.setWeight(static_cast<QFont::Weight>(std::clamp(font.Weight, 1, 1000)));
    else
        f.setWeight((font.Style & fsBold) ? QFont::Bold : QFont::Normal);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    if (font.Pitch == fpFixed) f.setFixedPitch(true);
    f.setKerning(false);  // segment widths must add up to the width of the whole text
    return f;
}

}  // namespace

void PrepareFontFamily(const TFont& font) {
    CellRatio(FamilyFont(font));
}

TQtFontEntry& TQtFontCache::Get(const TFont& font) {
    std::string key = font.Name;
    key += '|' + std::to_string(font.Height) + '|' + std::to_string(font.Width) + '|' +
           std::to_string(font.Weight) + '|' + std::to_string(font.Style) + '|' +
           std::to_string(static_cast<int>(font.Pitch)) + '|' + std::to_string(font.Charset);
    auto it = FEntries.find(key);
    if (it != FEntries.end()) return *it->second;
    // Fonts and, all fonts together, laid texts (each with its sprite) are bounded.
    if (FEntries.size() > 256 || FTexts > 32768) Clear();

    QFont f = FamilyFont(font);

    // GDI heights: positive is the cell (ascent + descent), negative the character height,
    // which is what Qt's pixel size gives; 0 asks for the font's default.
    int px = 13;
    if (font.Height > 0)
        px = std::max(1, static_cast<int>(std::lround(font.Height / CellRatio(f))));
    else if (font.Height < 0)
        px = font.Height == INT32_MIN ? 100000 : std::min(100000, -font.Height);
    f.setPixelSize(std::min(px, 100000));
    if (font.Width > 0) {
        const QFontMetricsF m(f);
        const qreal avg = m.averageCharWidth();
        if (avg > 0)
            f.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * font.Width / avg)), 1, 4000));
    }

    auto e = std::make_unique<TQtFontEntry>(f);
    e->Ascent = e->Metrics.ascent();
    e->CellHeight = font.Height > 0 ? font.Height : e->Metrics.ascent() + e->Metrics.descent();
    e->Coding = CodingOf(font.Name, font.Charset);
    e->Owner = this;
    auto& ref = *e;
    FEntries.emplace(std::move(key), std::move(e));
    return ref;
}

// Replaces the sprite's contents with the image's runs of pixels whose alpha is not zero. Rows are
// read as 32-bit QRgb values, so the image must have such a format. A row with alphas 0, 255, 128,
// 0 gives one span with X 1 and N 2, not opaque. Pixel i of Pixels has its colour bytes at 3 * i
// in Rgb.
void TQtSprite::Collect(const QImage& image) {
    Spans.clear();
    Pixels.clear();
    Rgb.clear();
    Box = QRect();
    for (int yy = 0; yy < image.height(); ++yy) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(yy));
        for (int xx = 0; xx < image.width();) {
            if (qAlpha(line[xx]) == 0) {
                ++xx;
                continue;
            }
            const int start = xx;
            bool opaque = true;
            for (; xx < image.width() && qAlpha(line[xx]) != 0; ++xx) {
                opaque = opaque && qAlpha(line[xx]) == 255;
                Rgb.push_back(static_cast<uint8_t>(qRed(line[xx])));
                Rgb.push_back(static_cast<uint8_t>(qGreen(line[xx])));
                Rgb.push_back(static_cast<uint8_t>(qBlue(line[xx])));
            }
            // First is the size of Pixels before this span's pixels are appended, so the two
            // statements must keep this order.
            Spans.push_back({yy, start, xx - start, static_cast<uint32_t>(Pixels.size()), opaque});
            Pixels.insert(Pixels.end(), line + start, line + xx);
            Box |= QRect(start, yy, xx - start, 1);
        }
    }
}

// Drops fonts, their texts and the shapes together; the new generation tells canvases that their
// stored pointers have ended.
void TQtFontCache::Clear() {
    FEntries.clear();
    FShapes.clear();
    FTexts = 0;
    ++FGeneration;
}

void TQtFontCache::TextAdded() {
    ++FTexts;
}

// The subtraction is capped so that the unsigned total cannot wrap below zero.
void TQtFontCache::TextsDropped(size_t count) {
    FTexts -= std::min(FTexts, count);
    ++FGeneration;
}

namespace {

// Gives the cache without registering a clean-up routine, so the clean-up itself can use it.
TQtFontCache& SharedCacheObject() {
    static TQtFontCache cache;
    return cache;
}

}  // namespace

TQtFontCache& SharedFontCache() {
    // Fonts must not outlive the application object: empty the cache when it is destroyed.
    static const QCoreApplication* registered = nullptr;
    // Registers once per application object; a later one at another address registers again.
    // Before any application exists both pointers are null and nothing is registered.
    if (registered != QCoreApplication::instance()) {
        registered = QCoreApplication::instance();
        qAddPostRoutine(ClearSharedTextCache);
    }
    return SharedCacheObject();
}

void ClearSharedTextCache() {
    SharedCacheObject().Clear();
}
