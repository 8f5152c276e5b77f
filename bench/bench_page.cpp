// Recording and replaying a page set like a full board: the grid of 88 crosses on page 0,
// frame, banner, 200 wires and nodes on page 1, 300 element symbols with markup labels on
// page 2, replayed onto the 630 x 420 board image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <string>

#include "QtBenchMain.h"
#include "page/LumoPage.h"
#include "platform/Bitmap.h"
#include "qt/QtCanvas.h"

namespace {

const char* kLetters[] = {"R/#D/", "C/#D/", "L/#D/", "E/#D/", "J/#D/"};

void SetUpBoard(TLumoPage& page, TCanvas* canvas) {
    page.canvas = canvas;
    page.Clear();
    page.WorldRect = TRect{0, 0, 210, 140};
    page.MarginRect = TRect{25, 25, 175, 267};
    page.ScreenRect = page.ScreenOffset = TRect{0, 0, 631, 421};
    page.SelectOutput(0);
    page.SetPenWidth(0);
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 8; ++j) {
            page.Line(i * 16 - 1, j * 16, i * 16 + 1.01L, j * 16);
            page.Line(i * 16, j * 16 - 1, i * 16, j * 16 + 1.01L);
        }
    page.NewPage();
    page.NewPage();
    page.NewPage();
}

void RecordCircuit(TLumoPage& page, const TBitmap& picture) {
    page.ClearPages({1, 2});
    page.SetPageNumber(1);
    page.SetBrushColor(0xFFFFFF);
    page.SetBrushStyle(bsClear);
    page.SetPenColor(0x808080);
    page.SetPenWidth(0.35L);
    page.Rectangle(-1.5L, -1.5L, 161.5L, 113.5L);
    page.SetTextJustify(tjLeft | tjTop);
    page.StretchBitmap(0, -10, 30, -5, &picture);
    page.StretchBitmap(130, -10, 160, -5, &picture);
    page.SetTextJustify(tjCenter | tjMiddle);
    page.SetFontStyle(fsBold | fsUnderline);
    page.SetFontHeight(5);
    page.TextOut(80, -7.5L, "ROZWI\xA5ZYWANIE OBWOD\xD3W ELEKTRYCZNYCH");
    page.SetTextJustify(tjLeft | tjTop);
    page.SetFontStyle(0);
    page.SetBrushColor(0);
    page.SetBrushStyle(bsSolid);
    page.SetPenColor(0);
    for (int n = 0; n < 40; ++n) page.Ellipse((n % 11) * 16, (n / 11) * 16, 0.5L);
    for (int w = 0; w < 200; ++w) {
        const int i = w % 10, j = (w / 10) % 8;
        if (w % 2)
            page.Line(i * 16, j * 16, i * 16 + 16, j * 16);
        else
            page.Line(i * 16, j * 16, i * 16, j * 16 + 16);
    }
    page.SetPageNumber(2);
    page.SetFontHeight(6);
    page.SetBrushStyle(bsClear);
    for (int e = 0; e < 300; ++e) {
        const Extended x = (e % 20) * 8, y = (e / 20) * 7.5L;
        page.SetBrushStyle(bsSolid);
        page.SetBrushColor(0xFFFFFF);
        page.Rectangle(x - 3, y - 1, x + 3, y + 1);
        page.SetBrushStyle(bsClear);
        page.MarkupText(x + 4, y + 4, std::string(kLetters[e % 5]) + std::to_string(e + 1));
    }
}

TBitmap Picture() {
    TBitmap b;
    b.Width = 90;
    b.Height = 15;
    b.Pixels.assign(90 * 15, 0x336699);
    return b;
}

void BM_RecordCircuitPages(benchmark::State& state) {
    TLumoPage page;
    const TBitmap picture = Picture();
    SetUpBoard(page, nullptr);
    for (auto _ : state) {
        RecordCircuit(page, picture);
        benchmark::DoNotOptimize(page.Pages().data());
    }
}
BENCHMARK(BM_RecordCircuitPages)->Unit(benchmark::kMicrosecond);

void BM_ReplayBoardPages0to2(benchmark::State& state) {
    QImage img(630, 420, QImage::Format_RGB32);
    TQtCanvas canvas(&img);
    TLumoPage page;
    const TBitmap picture = Picture();
    SetUpBoard(page, &canvas);
    RecordCircuit(page, picture);
    for (auto _ : state) {
        img.fill(Qt::white);
        page.Show(0);
        page.Show(1);
        page.Show(2);
        canvas.Finish();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["commands"] =
        static_cast<double>(page.Pages()[0].Elements.size() + page.Pages()[1].Elements.size() +
                            page.Pages()[2].Elements.size());
}
BENCHMARK(BM_ReplayBoardPages0to2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One page of the set at a time, to see where the time goes.
void BM_ReplayOnePage(benchmark::State& state) {
    QImage img(630, 420, QImage::Format_RGB32);
    TQtCanvas canvas(&img);
    TLumoPage page;
    const TBitmap picture = Picture();
    SetUpBoard(page, &canvas);
    RecordCircuit(page, picture);
    for (auto _ : state) {
        page.Show(static_cast<int32_t>(state.range(0)));
        canvas.Finish();
    }
}
BENCHMARK(BM_ReplayOnePage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The engine alone: a canvas that draws nothing and measures like a monospaced font.
class TNullCanvas : public TCanvas {
public:
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
    void Polygon(const std::vector<TPoint>&) override {}
    void Arc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void TextOut(int32_t, int32_t, const std::string&) override {}
    TSize TextExtent(const std::string& t) override {
        return TSize{static_cast<int32_t>(t.size()) * Font.Height / 2, Font.Height};
    }
    void StretchDraw(const TRect&, const TBitmap&) override {}
    void FillRect(const TRect&) override {}
    int32_t PixelsPerInch() const override { return 96; }
};

void BM_ReplayNullCanvas(benchmark::State& state) {
    TNullCanvas canvas;
    TLumoPage page;
    const TBitmap picture = Picture();
    SetUpBoard(page, &canvas);
    RecordCircuit(page, picture);
    for (auto _ : state)
        for (int p = 0; p <= 2; ++p) page.Show(p);
}
BENCHMARK(BM_ReplayNullCanvas)->Unit(benchmark::kMicrosecond);

void BM_RecordAndReplay(benchmark::State& state) {
    QImage img(630, 420, QImage::Format_RGB32);
    TQtCanvas canvas(&img);
    TLumoPage page;
    const TBitmap picture = Picture();
    SetUpBoard(page, &canvas);
    for (auto _ : state) {
        RecordCircuit(page, picture);
        img.fill(Qt::white);
        for (int p = 0; p <= 2; ++p) page.Show(p);
        canvas.Finish();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_RecordAndReplay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
