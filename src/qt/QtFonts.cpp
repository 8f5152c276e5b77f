#include "qt/QtFonts.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QStringDecoder>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Cell height per pixel of size, per family and style: the font's own ascent/descent ratio.
qreal CellRatio(const QFont& f) {
    static std::map<std::pair<QString, int>, qreal> ratios;
    const auto key =
        std::make_pair(f.family(), int(f.bold()) | (int(f.italic()) << 1) | (f.weight() << 2));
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
    if (n == "symbol") return "Standard Symbols PS";
    if (n == "wingdings") return "D050000L";
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

bool IsRawSymbolFont(const std::string& name) {
    const std::string n = Lower(name);
    return n == "symbol" || n == "wingdings";
}

QString ToQString(const std::string& bytes, bool rawSymbols) {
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

TQtLaidText& TQtFontEntry::Lay(const std::string& text, bool rawSymbols, bool shaped) {
    auto it = Texts.find(text);
    if (it == Texts.end()) {
        // Labels repeat from replay to replay; the bound keeps odd texts from piling up.
        if (Texts.size() > 4096) {
            if (Owner) Owner->TextsDropped(Texts.size());
            Texts.clear();
        }
        it = Texts.emplace(text, TQtLaidText{}).first;
        if (Owner) Owner->TextAdded();
        it->second.Width = Metrics.horizontalAdvance(ToQString(text, rawSymbols));
    }
    TQtLaidText& t = it->second;
    if (shaped && !t.Shaped) {
        QTextLayout layout(ToQString(text, rawSymbols), Font);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            line.setPosition(QPointF(0, 0));
            t.Baseline = line.ascent();
        }
        t.Runs = layout.glyphRuns();
        t.Shaped = true;
    }
    return t;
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
    e->RawSymbols = IsRawSymbolFont(font.Name) || font.Charset == 2;
    e->Owner = this;
    auto& ref = *e;
    FEntries.emplace(std::move(key), std::move(e));
    return ref;
}

void TQtFontCache::Clear() {
    FEntries.clear();
    FTexts = 0;
    ++FGeneration;
}

void TQtFontCache::TextAdded() {
    ++FTexts;
}

void TQtFontCache::TextsDropped(size_t count) {
    FTexts -= std::min(FTexts, count);
    ++FGeneration;
}

namespace {

TQtFontCache& SharedCacheObject() {
    static TQtFontCache cache;
    return cache;
}

}  // namespace

TQtFontCache& SharedFontCache() {
    // Fonts must not outlive the application object: empty the cache when it is destroyed.
    static const QCoreApplication* registered = nullptr;
    if (registered != QCoreApplication::instance()) {
        registered = QCoreApplication::instance();
        qAddPostRoutine(ClearSharedTextCache);
    }
    return SharedCacheObject();
}

void ClearSharedTextCache() {
    SharedCacheObject().Clear();
}
