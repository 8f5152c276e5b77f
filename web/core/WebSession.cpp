// The browser edition's entry into the core: one editor session for the page, with its board
// and report pages drawn through a canvas whose operations go to the page's Canvas 2D code.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "WebJson.h"
#include "WebSteps.h"
#include "analysis/Analysis.h"
#include "commands/ComputeCommand.h"
#include "commands/EditorCommands.h"
#include "commands/LoopListCommands.h"
#include "editor/BoardEditing.h"
#include "editor/BoardGestures.h"
#include "editor/BoardTips.h"
#include "editor/ClickHints.h"
#include "editor/DrawCircuit.h"
#include "editor/EditorState.h"
#include "editor/ElementEditing.h"
#include "editor/ElementValues.h"
#include "editor/UndoStack.h"
#include "model/BoardGeometry.h"
#include "model/CircuitFile.h"
#include "model/ElementKinds.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/Texts.h"
#include "results/Preview.h"
#include "results/Report.h"

// The canvas operations, carried out by the page's object Module.ampCanvas (web/src/canvas.js)
// on the canvas that `id` names.
// clang-format off
EM_JS(void, js_state, (int id, const char* font, int height, int width, int weight, int style, int esc, unsigned color, unsigned penColor, int penWidth, int penStyle, int penMode, unsigned brushColor, int brushStyle), {
  Module.ampCanvas.state(id, UTF8ToString(font), height, width, weight, style, esc, color, penColor, penWidth, penStyle, penMode, brushColor, brushStyle);
});
EM_JS(void, js_rect, (int id, int kind, int x1, int y1, int x2, int y2), {
  Module.ampCanvas.rect(id, kind, x1, y1, x2, y2);
});
EM_JS(void, js_poly, (int id, const int* xy, int n), {
  Module.ampCanvas.polygon(id, HEAP32.subarray(xy >> 2, (xy >> 2) + 2 * n));
});
EM_JS(void, js_arc, (int id, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4), {
  Module.ampCanvas.arc(id, x1, y1, x2, y2, x3, y3, x4, y4);
});
EM_JS(void, js_line, (int id, int x1, int y1, int x2, int y2), {
  Module.ampCanvas.line(id, x1, y1, x2, y2);
});
EM_JS(void, js_text, (int id, int x, int y, const char* text), {
  Module.ampCanvas.text(id, x, y, UTF8ToString(text));
});
EM_JS(int, js_measure, (int id, const char* text, int* cell), {
  const r = Module.ampCanvas.measure(id, UTF8ToString(text));
  HEAP32[cell >> 2] = r[1];
  return r[0];
});
EM_JS(void, js_image, (int id, int l, int t, int r, int b, const unsigned* px, int w, int h), {
  Module.ampCanvas.image(id, l, t, r, b, HEAPU32.subarray(px >> 2, (px >> 2) + w * h), w, h);
});
EM_JS(void, js_clear, (int id, int w, int h), {
  Module.ampCanvas.clear(id, w, h);
});
// clang-format on

namespace {

// The Symbol face's letters as Unicode Greek, as the desktop's outputs show them.
std::string SymbolToUtf8(const std::string& bytes) {
    static constexpr char16_t kUpper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
                                            0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D,
                                            0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5,
                                            0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
    static constexpr char16_t kLower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
                                            0x03B7, 0x03B9, 0x03C6, 0x03BA, 0x03BB, 0x03BC, 0x03BD,
                                            0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5,
                                            0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
    std::string out;
    for (unsigned char b : bytes) {
        char32_t c = b;
        if (b >= 'A' && b <= 'Z')
            c = kUpper[b - 'A'];
        else if (b >= 'a' && b <= 'z')
            c = kLower[b - 'a'];
        else if (b == 0xB0)
            c = 0x00B0;
        else if (b == 0xB1)
            c = 0x00B1;
        else if (b == 0xB3)
            c = 0x2265;
        else if (b == 0xB4)
            c = 0x00D7;
        else if (b == 0xB8)
            c = 0x00F7;
        else if (b == 0xD6)
            c = 0x221A;
        else if (b == 0xD7)
            c = 0x22C5;
        else if (b >= 0x80)
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsSymbolFace(const std::string& name) {
    std::string n;
    for (char c : name) n += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return n == "symbol";
}

class TJsCanvas : public TCanvas {
public:
    explicit TJsCanvas(int id) : id_(id) {}

    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        Sync();
        js_rect(id_, 0, x1, y1, x2, y2);
    }
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        Sync();
        js_rect(id_, 1, x1, y1, x2, y2);
    }
    void FillRect(const TRect& r) override {
        Sync();
        js_rect(id_, 2, r.Left, r.Top, r.Right, r.Bottom);
    }
    void Polygon(const std::vector<TPoint>& points) override {
        Sync();
        std::vector<int> xy;
        xy.reserve(points.size() * 2);
        for (const TPoint& p : points) {
            xy.push_back(p.X);
            xy.push_back(p.Y);
        }
        js_poly(id_, xy.data(), static_cast<int>(points.size()));
    }
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4) override {
        Sync();
        js_arc(id_, x1, y1, x2, y2, x3, y3, x4, y4);
    }
    void MoveTo(int32_t x, int32_t y) override { at_ = {x, y}; }
    void LineTo(int32_t x, int32_t y) override {
        Sync();
        js_line(id_, at_.X, at_.Y, x, y);
        at_ = {x, y};
    }
    void TextOut(int32_t x, int32_t y, const std::string& text) override {
        Sync();
        js_text(id_, x, y, Shown(text).c_str());
    }
    TSize TextExtent(const std::string& text) override {
        Sync();
        int cell = 0;
        const int w = js_measure(id_, Shown(text).c_str(), &cell);
        return {text.empty() ? 0 : w, cell};
    }
    void StretchDraw(const TRect& r, const TBitmap& b) override {
        if (b.Empty()) return;
        js_image(id_, r.Left, r.Top, r.Right, r.Bottom, b.Pixels.data(), b.Width, b.Height);
    }
    int32_t PixelsPerInch() const override { return 96; }

    void Clear(int w, int h) { js_clear(id_, w, h); }

private:
    std::string Shown(const std::string& text) const {
        return IsSymbolFace(Font.Name) ? SymbolToUtf8(text) : Cp1250ToUtf8(text);
    }
    // The font, pen and brush go over only when they changed since the last operation.
    void Sync() {
        if (synced_ && Font == font_ && Pen == pen_ && Brush == brush_) return;
        font_ = Font;
        pen_ = Pen;
        brush_ = Brush;
        synced_ = true;
        const std::string face = IsSymbolFace(Font.Name) ? "symbol" : Font.Name;
        js_state(id_, face.c_str(), Font.Height, Font.Width, Font.Weight, Font.Style,
                 Font.Escapement, Font.Color, Pen.Color, Pen.Width, Pen.Style, Pen.Mode,
                 Brush.Color, Brush.Style);
    }

    int id_;
    TPoint at_;
    bool synced_ = false;
    TFont font_;
    TPen pen_;
    TBrush brush_;
};

// A 24-bit Windows bitmap (the board picture) as a TBitmap; empty when it is not one.
TBitmap ReadBmp24(const std::string& bytes) {
    TBitmap b;
    auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || u16(28) != 24) return b;
    const auto w = static_cast<int32_t>(u32(18));
    const auto h = static_cast<int32_t>(u32(22));
    const size_t off = u32(10);
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || off + stride * h > bytes.size()) return b;
    b.Width = w;
    b.Height = h;
    b.Pixels.resize(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y) {
        const size_t row = off + stride * static_cast<size_t>(h - 1 - y);
        for (int32_t x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + row + x * 3);
            b.Pixels[static_cast<size_t>(y) * w + x] = p[2] | (p[1] << 8) | (p[0] << 16);
        }
    }
    return b;
}

// RGBA pixels, top row first (a canvas's image data), as a 24-bit Windows bitmap: the form the
// desktop's exports write (bottom-up rows padded to four bytes, 96 dots per inch). Empty when
// the pixels are not width x height.
std::vector<uint8_t> EncodeBmp24(const std::string& rgba, int32_t w, int32_t h) {
    std::vector<uint8_t> out;
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) return out;
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    const size_t image = stride * static_cast<size_t>(h);
    out.assign(54 + image, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<uint32_t>(image));
    put32(38, 3780);  // 96 dots per inch
    put32(42, 3780);
    for (int32_t y = 0; y < h; ++y) {
        const auto* src =
            reinterpret_cast<const unsigned char*>(rgba.data()) + static_cast<size_t>(y) * w * 4;
        uint8_t* dst = out.data() + 54 + stride * static_cast<size_t>(h - 1 - y);
        for (int32_t x = 0; x < w; ++x, src += 4, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return out;
}

std::string Utf8Of(const std::string& cp1250) {
    return Cp1250ToUtf8(cp1250);
}

std::string JsonList(const TListData& list) {
    std::string out = "[";
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TListItem& it = list.Items[i];
        if (i) out += ",";
        out += "{\"caption\":" + JsonText(Utf8Of(it.Caption)) + ",\"sub\":[";
        for (size_t k = 0; k < it.SubItems.size(); ++k)
            out += (k ? "," : "") + JsonText(Utf8Of(it.SubItems[k]));
        out += "],\"selected\":" + std::string(it.Selected ? "true" : "false") + "}";
    }
    return out + "]";
}

// Questions of the core (the loop assistant's offer) are answered by the page's confirm().
class TWebHost : public IEditorHost {
public:
    std::string LastWarning;
    void Warning(const std::string& text) override { LastWarning = text; }
    bool Question(const std::string& text) override {
        return EM_ASM_INT({ return Module.ampQuestion(UTF8ToString($0)) ? 1 : 0; }, text.c_str()) !=
               0;
    }
};

}  // namespace

// One page's editor: the board (canvas 0), the report pages (canvas 1), undo and redo.
class TWebSession {
public:
    TWebSession() : board_(0), page_(1) {
        ed_.BoardCanvas = &board_;
        ed_.Host = &host_;
        SetupBoardPage(ed_.Page);
        StartEditor(ed_);
        undo_.Reset(ed_);
    }
    ~TWebSession() {
        ed_.Board.Canvas = nullptr;
        ed_.BoardCanvas = nullptr;
        ed_.Host = nullptr;
    }

    void SetBoardPicture(const std::string& bmp) {
        ed_.BoardPicture = ReadBmp24(bmp);
        Redraw();
    }
    void SetLanguage(const std::string& code) {
        if (const auto l = ParseLanguage(code)) ::SetLanguage(*l);
    }
    void Redraw() {
        board_.Clear(kBoardWidth, kBoardHeight);
        DrawCircuit(ed_);
    }

    // Each command returns "" or the error's text; warnings come from TakeWarning(). Bytes come
    // as a Uint8Array (embind takes its bytes as they are).
    std::string Open(const std::string& bytes) {
        return Guard([&] {
            std::vector<uint8_t> data(bytes.begin(), bytes.end());
            AdoptLoadedCircuit(ed_, LoadCircuitFromBytes(data));
            undo_.Reset(ed_);
            report_.reset();
            computed_ = false;
            resultsKey_.clear();
        });
    }
    // The circuit as a .uel file, Pulsacja from the field as saving takes it; empty with the
    // error in LastError().
    emscripten::val Save() {
        std::string out;
        lastError_ = Guard([&] {
            ed_.Uklad.Pulsacja = ed_.AcMode ? StrToFloat(ed_.PSValueText, ed_.NumberFormat) : 0;
            const std::vector<uint8_t> bytes = SaveCircuitToBytes(ed_.Uklad);
            out.assign(bytes.begin(), bytes.end());
        });
        // A copy the page owns: a view into the module's memory would move as it grows.
        return emscripten::val::global("Uint8Array")
            .new_(emscripten::typed_memory_view(out.size(),
                                                reinterpret_cast<const uint8_t*>(out.data())))
            .call<emscripten::val>("slice");
    }
    std::string LastError() const { return lastError_; }
    std::string TakeWarning() {
        std::string w = host_.LastWarning;
        host_.LastWarning.clear();
        return w;
    }

    std::string Mode(int m) {
        return Command([&] { SetEditMode(ed_, static_cast<TEditMode>(m)); });
    }
    int CurrentMode() const { return static_cast<int>(ed_.Mode); }
    std::string MouseDown(int x, int y, int buttons, bool shift, bool ctrl, bool dbl) {
        return Command([&] {
            TShiftState s;
            s.Left = (buttons & 1) != 0;
            s.Right = (buttons & 2) != 0;
            s.Middle = (buttons & 4) != 0;
            s.Shift = shift;
            s.Ctrl = ctrl;
            s.Double = dbl;
            // A waiting paste takes the press; otherwise it is the board's own click.
            BoardMouseDown(ed_, s, x, y);
        });
    }
    std::string SetDC(bool dc) {
        return Command([&] { dc ? SwitchDC(ed_) : SwitchAC(ed_); });
    }
    bool AcMode() const { return ed_.AcMode; }
    void SetOmegaText(const std::string& t) { ed_.PSValueText = t; }
    std::string OmegaText() const { return ed_.PSValueText; }
    // The range of the frequency characteristics, as typed; empty: two decades either side.
    void SetSweepRange(const std::string& from, const std::string& to) {
        ed_.SweepFromText = from;
        ed_.SweepToText = to;
    }

    // Element pages: the active page, its name, value and direction.
    void SetElementPage(int page, const std::string& name, const std::string& value, bool agree) {
        ed_.Pages.ActivePage = page;
        if (page >= 0 && page < kPagerPageCount) {
            ed_.Pages.Name[page] = Utf8ToCp1250Lossy(name);
            ed_.Pages.Value[page] = value;
        }
        if (page == 0) ed_.Pages.ZRKier = agree;
        if (page == 2) ed_.Pages.ZPKier = agree;
    }
    void SelectElementPage(int page) {
        if (page >= 0 && page < kPagerPageCount) ed_.Pages.ActivePage = page;
    }
    std::string ElementPage() const {
        const int p = ShownElementPage(ed_);
        return "{\"page\":" + std::to_string(p) +
               ",\"name\":" + JsonText(Utf8Of(ed_.Pages.Name[p])) +
               ",\"value\":" + JsonText(ed_.Pages.Value[p]) +
               ",\"agree\":" + ((p == 2 ? ed_.Pages.ZPKier : ed_.Pages.ZRKier) ? "true" : "false") +
               "}";
    }
    std::string ChangeElement() {
        return Command([&] { ChangeElementCommand(ed_); });
    }

    void SelectBranches(const std::vector<int>& rows) { SelectListItems(ed_.Lista, rows, true); }
    void SelectLoops(const std::vector<int>& rows) { SelectListItems(ed_.ListaO, rows, true); }
    void SelectElements(const std::vector<int>& rows) {
        SelectListItems(ed_.ListaEl, rows, true);
        if (rows.size() == 1) ShowElementPage(ed_, rows[0]);
    }
    std::string AddLoop() {
        return Command([&] { ::AddLoop(ed_); });
    }
    std::string DeleteLoop() {
        return Command([&] { ::DeleteLoop(ed_); });
    }
    std::string SuggestLoops() {
        return Command([&] { PutSuggestedLoops(ed_); });
    }
    std::string Clear() {
        return Command([&] { ClearCommand(ed_); });
    }
    bool Undo() {
        const bool r = undo_.Undo(ed_);
        Redraw();
        return r;
    }
    bool Redo() {
        const bool r = undo_.Redo(ed_);
        Redraw();
        return r;
    }
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }

    // "Oblicz": the loop gate, the analysis, the whole report; "" or the error's text.
    std::string Compute() {
        std::string r = Command([&] {
            if (!LoopsReadyForCompute(ed_)) {
                computed_ = false;
                return;
            }
            ed_.Analysis = SolveForCompute(ed_);
            // In DC the sources whose imaginary parts were dropped, as the window says it.
            if (const std::string w = WarningsMessage(ed_.Uklad, ed_.Analysis); !w.empty())
                host_.Warning(w);
            TReportOptions options = ReportOptionsFor(ed_, impedances_);
            options.Equations = equations_;
            options.Balance = balance_;
            options.Steps = stepPages_;
            report_.reset();
            report_ = std::make_unique<TReport>(ed_.Uklad, ed_.Analysis, std::move(options));
            // Every page at once: the page list shows them all, and printing takes them.
            report_->Complete();
            computed_ = true;
            resultsKey_ = ed_.Analysis.Solved() ? EditorStateKey(ed_) : std::string();
        });
        if (!r.empty()) {
            computed_ = false;
            report_.reset();
        }
        Redraw();
        return r;
    }
    bool Computed() const { return computed_; }
    // The results as JSON: mode, ω, and per branch the current, voltage (and impedance in AC)
    // as [re, im] in the C form.
    std::string Results() const {
        const TAnalysis& a = ed_.Analysis;
        auto pair = [](const TComplex& z) {
            return "[" + CNumber(z.re) + "," + CNumber(z.im) + "]";
        };
        std::string out = "{\"ac\":" + std::string(a.Mode == TAnalysisMode::AC ? "true" : "false") +
                          ",\"omega\":" + CNumber(a.Omega) + ",\"branches\":[";
        for (size_t b = 0; b < a.BranchCurrents.size(); ++b) {
            if (b) out += ",";
            out += "{\"current\":" + pair(a.BranchCurrents[b]) +
                   ",\"voltage\":" + pair(a.BranchVoltages[b]);
            if (b < a.BranchImpedances.size())
                out += ",\"impedance\":" + pair(a.BranchImpedances[b]);
            out += "}";
        }
        return out + "]}";
    }
    int PageCount() const { return report_ ? report_->ReadyViewCount() : 0; }
    // Milliseconds per analysis of the circuit as it is (AC at its stored angular frequency),
    // over `runs` analyses: the browser's figure for the benchmark (bench/ratio.mjs).
    double TimeAnalysis(int runs) {
        const double start = emscripten_get_now();
        for (int i = 0; i < runs; ++i)
            (void)Analyse(ed_.Uklad, TAnalysisMode::AC, ed_.Uklad.Pulsacja);
        return (emscripten_get_now() - start) / std::max(runs, 1);
    }
    // Entry `index` of the page list drawn on canvas 1 at width x height pixels, the sheet of
    // an A4 page (print) or the preview's.
    std::string DrawPage(int index, int width, int height, bool grid, bool a4) {
        return Guard([&] {
            page_.Clear(width, height);
            if (report_)
                ::ShowPreviewPage(*report_, &page_, width, height, grid, index,
                                  a4 ? kA4Sheet : kPreviewSheet);
        });
    }
    // "Kroki": the report's pages of the worked solution.
    void SetStepPages(bool on) { stepPages_ = on; }
    // "Krok po kroku" (WebSteps.h).
    std::string StepsStart() {
        std::string r = steps_.Start();
        Redraw();
        return r;
    }
    std::string StepsMethod(int method) {
        std::string r = steps_.Method(method);
        Redraw();
        return r;
    }
    void StepsNext() {
        steps_.Next();
        Redraw();
    }
    void StepsBack() {
        steps_.Back();
        Redraw();
    }
    void StepsFocus(int item) {
        steps_.Focus(item);
        Redraw();
    }
    void StepsClose() {
        steps_.Close();
        Redraw();
    }
    std::string StepsCurrent() const { return steps_.Current(); }
    std::string WorkedSolution(int method) { return steps_.Whole(method); }
    void SetReportOptions(bool impedance, bool equations, bool balance) {
        impedances_ = impedance;
        equations_ = equations;
        balance_ = balance;
    }

    std::string Lists() const {
        const TLoopListStatus st = LoopListStatus(ed_);
        std::string problems = "[";
        for (size_t i = 0; i < st.Problems.size(); ++i)
            problems += (i ? "," : "") + JsonText(st.Problems[i]);
        problems += "]";
        return "{\"branches\":" + JsonList(ed_.Lista) + ",\"loops\":" + JsonList(ed_.ListaO) +
               ",\"elements\":" + JsonList(ed_.ListaEl) + ",\"pages\":" + JsonList(PageList()) +
               ",\"loopLine\":" + JsonText(st.Line) + ",\"loopProblems\":" + problems +
               ",\"loopsOk\":" + (st.Ok ? "true" : "false") + "}";
    }

    // The board's direct manipulation, as the window wires it: the cursor's moves only redraw
    // (no undo step); a release ends a drag, which is one step like every other gesture.
    std::string MouseMove(int x, int y) {
        return Guard([&] { BoardMouseMove(ed_, x, y); });
    }
    std::string MouseUp(int x, int y) {
        if (ed_.Gesture.Kind != TGestureKind::DragNode &&
            ed_.Gesture.Kind != TGestureKind::DragElement)
            return {};
        return Command([&] { BoardMouseUp(ed_, x, y); });
    }
    std::string MouseLeave() {
        return Guard([&] { BoardMouseLeave(ed_); });
    }
    std::string DeleteSelected() {
        return Command([&] { DeleteSelection(ed_); });
    }
    std::string CopySelected() {
        return Command([&] { CopySelection(ed_); });
    }
    std::string Paste() {
        return Command([&] { BeginPaste(ed_); });
    }
    std::string Escape() {
        return Command([&] { CancelGesture(ed_); });
    }
    // 0 none, 1 a node dragged, 2 an element dragged, 3 a paste waiting for its place.
    int Gesture() const { return static_cast<int>(ed_.Gesture.Kind); }
    bool BranchOpen() const { return ed_.BranchOpen; }

    // The board's help: what a click does now, and after a compute the results under the
    // cursor (nothing once the circuit changed since).
    std::string Hint() const { return ClickHint(ed_); }
    std::string Tip(int x, int y) const {
        if (resultsKey_.empty() || EditorStateKey(ed_) != resultsKey_) return {};
        return BoardResultTip(ed_, x, y);
    }
    void SetShowValues(bool on) {
        ed_.ShowValues = on;
        Redraw();
    }
    bool ShowValues() const { return ed_.ShowValues; }
    // The unit each row of the element list ends in, as the element list window shows it.
    std::string ElementUnits() const {
        std::string out = "[";
        for (size_t i = 0; i < ed_.Uklad.Elementy.size(); ++i) {
            const auto& e = ed_.Uklad.Elementy[i];
            out += (i ? "," : "") + JsonText(e ? KindInfo(e->Kind()).Unit : "");
        }
        return out + "]";
    }
    // The board as its outputs show it, without the editor's highlights; the page reads the
    // canvas between the two calls.
    void SetPrintMode(bool on) {
        ed_.PrintMode = on;
        Redraw();
    }
    // A canvas's RGBA pixels as a 24-bit Windows bitmap.
    emscripten::val EncodeBmp(const std::string& rgba, int width, int height) const {
        const std::vector<uint8_t> out = EncodeBmp24(rgba, width, height);
        return emscripten::val::global("Uint8Array")
            .new_(emscripten::typed_memory_view(out.size(), out.data()))
            .call<emscripten::val>("slice");
    }

private:
    // The report's views as the preview's page list names them.
    TListData PageList() const {
        TListData list;
        const int32_t n = report_ ? report_->ReadyViewCount() : 0;
        for (int32_t v = 0; v < n; ++v) list.Add(TReport::ViewCaption(v));
        return list;
    }

    template <class F>
    std::string Guard(F f) {
        try {
            ClearFpuErrors();
            f();
            return {};
        } catch (const std::bad_alloc&) {
            return "Out of memory";
        } catch (const std::exception& e) {
            ClearFpuErrors();
            return e.what();
        }
    }
    // A command that may change the document: an undo step when it did.
    template <class F>
    std::string Command(F f) {
        std::string r = Guard(f);
        undo_.Record(ed_);
        return r;
    }

    TJsCanvas board_;
    TJsCanvas page_;
    TEditor ed_;
    std::unique_ptr<TReport> report_;
    bool impedances_ = true;
    bool equations_ = true;
    bool balance_ = true;
    bool stepPages_ = false;
    TWebSteps steps_{ed_};
    TWebHost host_;
    TUndoStack undo_;
    bool computed_ = false;
    std::string lastError_;
    std::string resultsKey_;  // the editor's state the last results belong to
};

EMSCRIPTEN_BINDINGS(ampernik) {
    emscripten::register_vector<int>("IntVector");
    emscripten::class_<TWebSession>("Session")
        .constructor<>()
        .function("setBoardPicture", &TWebSession::SetBoardPicture)
        .function("setLanguage", &TWebSession::SetLanguage)
        .function("redraw", &TWebSession::Redraw)
        .function("open", &TWebSession::Open)
        .function("save", &TWebSession::Save)
        .function("lastError", &TWebSession::LastError)
        .function("takeWarning", &TWebSession::TakeWarning)
        .function("mode", &TWebSession::Mode)
        .function("currentMode", &TWebSession::CurrentMode)
        .function("mouseDown", &TWebSession::MouseDown)
        .function("setDC", &TWebSession::SetDC)
        .function("acMode", &TWebSession::AcMode)
        .function("setOmegaText", &TWebSession::SetOmegaText)
        .function("omegaText", &TWebSession::OmegaText)
        .function("setSweepRange", &TWebSession::SetSweepRange)
        .function("setElementPage", &TWebSession::SetElementPage)
        .function("selectElementPage", &TWebSession::SelectElementPage)
        .function("elementPage", &TWebSession::ElementPage)
        .function("changeElement", &TWebSession::ChangeElement)
        .function("selectBranches", &TWebSession::SelectBranches)
        .function("selectLoops", &TWebSession::SelectLoops)
        .function("selectElements", &TWebSession::SelectElements)
        .function("addLoop", &TWebSession::AddLoop)
        .function("deleteLoop", &TWebSession::DeleteLoop)
        .function("suggestLoops", &TWebSession::SuggestLoops)
        .function("clear", &TWebSession::Clear)
        .function("undo", &TWebSession::Undo)
        .function("redo", &TWebSession::Redo)
        .function("canUndo", &TWebSession::CanUndo)
        .function("canRedo", &TWebSession::CanRedo)
        .function("compute", &TWebSession::Compute)
        .function("computed", &TWebSession::Computed)
        .function("results", &TWebSession::Results)
        .function("pageCount", &TWebSession::PageCount)
        .function("timeAnalysis", &TWebSession::TimeAnalysis)
        .function("drawPage", &TWebSession::DrawPage)
        .function("setReportOptions", &TWebSession::SetReportOptions)
        .function("lists", &TWebSession::Lists)
        .function("setStepPages", &TWebSession::SetStepPages)
        .function("stepsStart", &TWebSession::StepsStart)
        .function("stepsMethod", &TWebSession::StepsMethod)
        .function("stepsNext", &TWebSession::StepsNext)
        .function("stepsBack", &TWebSession::StepsBack)
        .function("stepsFocus", &TWebSession::StepsFocus)
        .function("stepsClose", &TWebSession::StepsClose)
        .function("stepsCurrent", &TWebSession::StepsCurrent)
        .function("workedSolution", &TWebSession::WorkedSolution)
        .function("mouseMove", &TWebSession::MouseMove)
        .function("mouseUp", &TWebSession::MouseUp)
        .function("mouseLeave", &TWebSession::MouseLeave)
        .function("deleteSelected", &TWebSession::DeleteSelected)
        .function("copySelected", &TWebSession::CopySelected)
        .function("paste", &TWebSession::Paste)
        .function("escape", &TWebSession::Escape)
        .function("gesture", &TWebSession::Gesture)
        .function("branchOpen", &TWebSession::BranchOpen)
        .function("hint", &TWebSession::Hint)
        .function("tip", &TWebSession::Tip)
        .function("setShowValues", &TWebSession::SetShowValues)
        .function("showValues", &TWebSession::ShowValues)
        .function("elementUnits", &TWebSession::ElementUnits)
        .function("setPrintMode", &TWebSession::SetPrintMode)
        .function("encodeBmp", &TWebSession::EncodeBmp);
}
