// ampernik-cli report, run as a program on circuit files written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/Details.h"
#include "bench/FullMeshCircuit.h"
#include "editor/ElementValues.h"
#include "model/CircuitFile.h"
#include "platform/Errors.h"
#include "support/CircuitBuilder.h"
#include "support/CliFixture.h"
#include "support/FileSystems.h"
#include "support/Sanitizers.h"

namespace {

namespace fs = std::filesystem;

uint32_t BigEndian(const std::string& s, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3]));
}
uint32_t LittleEndian(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24);
}

// The page objects of a PDF: "/Type /Page", not "/Type /Pages".
int PageObjects(const std::string& pdf) {
    int n = 0;
    for (size_t at = pdf.find("/Type"); at != std::string::npos; at = pdf.find("/Type", at + 1)) {
        size_t k = at + 5;
        while (k < pdf.size() && (pdf[k] == ' ' || pdf[k] == '\n' || pdf[k] == '\r')) ++k;
        if (pdf.compare(k, 5, "/Page") == 0 && k + 5 < pdf.size() && pdf[k + 5] != 's') ++n;
    }
    return n;
}

class CliReportTest : public CliTest {
protected:
    void SetUp() override {
#ifndef AMPERNIK_HAS_REPORT
        GTEST_SKIP() << "built without the GUI: no ampernik-report";
#endif
        CliTest::SetUp();
        // A source with a resistor, and an R-C branch beside a shared inductor: two loops.
        CircuitBuilder b;
        b.Pulsacja(314);
        const int32_t a = b.Node(96, 0), c = b.Node(96, 144);
        const int32_t g0 = b.Branch({a, b.Bend(0, 0), b.Bend(0, 144), c});
        const int32_t g1 = b.Branch({a, c});
        const int32_t g2 = b.Branch({a, b.Bend(240, 0), b.Bend(240, 144), c});
        ElementPlace second;
        second.Segment = 2;
        b.Source(g0, Cmplx(10, 5), "1", 1, second);
        b.Resistor(g0, 10, "1");
        b.Inductor(g1, 0.1L, "1");
        b.Capacitor(g2, 100e-6L, "1", second);
        b.Resistor(g2, 20, "2");
        b.Loop({0, 1});
        b.Loop({1, 2});
        circuit = (dir_ / "ac.uel").string();
        SaveCircuit(b.Take(), circuit);
    }

    // Through ampernik-cli, as users run it.
    ProcessResult Run(std::vector<std::string> args, const ProcessOptions& o = {}) {
        args.insert(args.begin(), "report");
        return RunProcess(AMPERNIK_CLI_PATH, args, o);
    }

    std::string circuit;
};

TEST_F(CliReportTest, PngPerViewAtTheLargePreviewScaleOverAWholeA4Sheet) {
    const fs::path out = dir_ / "r.png";
    const ProcessResult r = Run({circuit, "--out", out.string(), "--branches", "1,2,3,2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string listed = out.string() + "\n";
    for (int k = 2; k <= 5; ++k)
        listed += (dir_ / ("r-" + std::to_string(k) + ".png")).string() + "\n";
    EXPECT_EQ(r.out, listed);
    // Three blocks (a branch named twice counts once): the composite view, one waveform page,
    // then the loop equations, the power balance and the phasor diagram.
    for (const char* name : {"r.png", "r-2.png", "r-5.png"}) {
        const std::string png = ReadAll(dir_ / name);
        ASSERT_GT(png.size(), 24u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
        EXPECT_EQ(BigEndian(png, 16), 969u) << name;
        EXPECT_EQ(BigEndian(png, 20), 1370u) << name;
    }
    EXPECT_FALSE(fs::exists(dir_ / "r-6.png"));
}

TEST_F(CliReportTest, DcGivesOneBmpWhateverIsSelected) {
    const fs::path out = dir_ / "r.bmp";
    const ProcessResult r = Run({circuit, "--dc", "--no-grid", "--branches", "1", "--no-equations",
                                 "--no-balance", "--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string bmp = ReadAll(out);
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(LittleEndian(bmp, 18), 969u);
    EXPECT_EQ(LittleEndian(bmp, 22), 1370u);
    EXPECT_EQ(bmp[28], 24);  // bits per pixel
    EXPECT_FALSE(fs::exists(dir_ / "r-2.bmp"));
}

TEST_F(CliReportTest, PdfHasOneA4SheetPerView) {
    const fs::path out = dir_ / "r.pdf";
    const ProcessResult r = Run(
        {circuit, "--omega", "1000", "--no-impedance", "--branches", "2", "--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string pdf = ReadAll(out);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    // The composite view, the waveform page, equations, balance and phasors.
    EXPECT_EQ(PageObjects(pdf), 5);
}

// The pages that show the work, read back from the PDF's text: their titles, the loop
// equations' solution and the balance's sums as ComputeDetails gives them.
TEST_F(CliReportTest, PdfTextHasTheEquationsBalanceAndPhasorPages) {
    const fs::path out = dir_ / "work.pdf";
    const ProcessResult r = Run({circuit, "--branches", "1,3", "--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const ProcessResult text = RunProcess("/usr/bin/pdftotext", {out.string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err << " (pdftotext comes with poppler-utils)";
    for (const char* title : {"RÓWNANIA OCZKOWE", "BILANS MOCY", "WYKRES WSKAZOWY",
                              "Skala prądów: 10 mm =", "Moc oddana przez źródła:"})
        EXPECT_NE(text.out.find(title), std::string::npos) << title << "\n" << text.out;

    const TUklad u = LoadCircuit(circuit);
    const TCircuitDetails d = ComputeDetails(u, Analyse(u, TAnalysisMode::AC, u.Pulsacja));
    // Texts as the pages write them, with the markup left out (none of these has any).
    for (const std::string& sum :
         {"P = " + FormatValue(d.Balance.Delivered.re, kCNumberFormat) + " W,",
          "Q = " + FormatValue(d.Balance.Delivered.im, kCNumberFormat) + " var"})
        EXPECT_NE(text.out.find(sum), std::string::npos) << sum << "\n" << text.out;
    const TComplex x = d.Equations.Solution[1];
    // Six significant digits on the equations page.
    const std::string loop2 =
        FormatComplex(x, kCNumberFormat, {6, true, TPrefixForm::Markup}) + " A";
    EXPECT_NE(text.out.find(loop2), std::string::npos) << loop2 << "\n" << text.out;

    // Without them: the composite view and the waveform page, then the phasors.
    const fs::path less = dir_ / "less.pdf";
    const ProcessResult r2 =
        Run({circuit, "--branches", "1", "--no-equations", "--no-balance", "--out", less.string()});
    ASSERT_EQ(r2.exitCode, 0) << r2.err;
    EXPECT_EQ(PageObjects(ReadAll(less)), 3);
    const ProcessResult text2 = RunProcess("/usr/bin/pdftotext", {less.string(), "-"});
    EXPECT_EQ(text2.out.find("BILANS MOCY"), std::string::npos);
    EXPECT_EQ(text2.out.find("RÓWNANIA OCZKOWE"), std::string::npos);
    EXPECT_NE(text2.out.find("WYKRES WSKAZOWY"), std::string::npos);
}

TEST_F(CliReportTest, OmegaWithAPointUnderThePolishLocale) {
    if (!LocaleInstalled("pl_PL.UTF-8")) GTEST_SKIP() << "pl_PL.UTF-8 is not generated here";
    ProcessOptions polish;
    polish.env = {{"LC_ALL", "pl_PL.UTF-8"}};
    const fs::path out = dir_ / "pl.png";
    const ProcessResult r = Run({circuit, "--omega", "314.5", "--out", out.string()}, polish);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(CliReportTest, RefusesBadArgumentsWithAMessage) {
    const std::string png = (dir_ / "r.png").string();
    CircuitBuilder noLoops;
    noLoops.Branch({noLoops.Node(0, 0), noLoops.Node(48, 0)});
    SaveCircuit(noLoops.Take(), (dir_ / "noloops.uel").string());
    const std::string bad = (dir_ / "bad.uel").string();
    std::ofstream(bad) << "not a circuit";
    TUklad oneLoop = LoadCircuit(circuit);
    oneLoop.Oczka.resize(1);
    SaveCircuit(oneLoop, (dir_ / "oneloop.uel").string());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;  // part of the message
    } cases[] = {
        {"branch past the last",
         {circuit, "--out", png, "--branches", "4"},
         "Nie ma gałęzi '4' (układ ma 3 gałęzi)."},
        {"branch 0: numbers count from 1", {circuit, "--out", png, "--branches", "0"}, "'0'"},
        {"branch not a number", {circuit, "--out", png, "--branches", "1,x"}, "'x'"},
        {"omega not a number",
         {circuit, "--out", png, "--omega", "abc"},
         "Nieprawidłowa pulsacja: 'abc'."},
        {"omega 0", {circuit, "--out", png, "--omega", "0"}, "użyj --dc"},
        {"output kind", {circuit, "--out", (dir_ / "r.txt").string()}, ".pdf, .png lub .bmp"},
        {"missing file", {(dir_ / "missing.uel").string(), "--out", png}, "File not found"},
        {"not a circuit file", {bad, "--out", png}, ""},
        {"no loops",
         {(dir_ / "noloops.uel").string(), "--out", png},
         "Układ nie ma zdefiniowanych oczek"},
        {"a loop missing", {(dir_ / "oneloop.uel").string(), "--out", png}, "Brakuje oczek: 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(r.err.empty());
        EXPECT_FALSE(fs::exists(dir_ / "r.png"));
    }
}

// Run as root from cron or a shell without a session, the report says nothing of its own
// about the runtime folder Qt looks for: it uses a private one for the run and removes it.
TEST_F(CliReportTest, PrintsOnlyItsOwnMessagesWithoutASessionFolder) {
    fs::create_directory(dir_ / "tmp");
    fs::create_directory(dir_ / "open");
    fs::permissions(dir_ / "open", fs::perms(0755));
    for (const std::string& runtime :
         {std::string(), (dir_ / "missing").string(), (dir_ / "open").string()}) {
        SCOPED_TRACE("XDG_RUNTIME_DIR=" + runtime);
        ProcessOptions o;
        o.env = {{"XDG_RUNTIME_DIR", runtime}, {"TMPDIR", (dir_ / "tmp").string()}};
        const ProcessResult r = Run({circuit, "--out", (dir_ / "r.pdf").string()}, o);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, (dir_ / "r.pdf").string() + "\n");
        EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    }
}

// A report's images are one set: one that fails half-way replaces none of the previous ones,
// and a shorter one removes the views of an earlier, longer run of the same name (files of
// that naming that are not such views stay).
TEST_F(CliReportTest, ImagesAreWrittenAsOneSet) {
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().extension() == ".png" ||
                e.path().filename().string().find(".tmp") != std::string::npos)
                names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string out = (dir_ / "r.png").string();
    const std::vector<std::string> shortRun = {circuit, "--out", out, "--no-equations",
                                               "--no-balance"};
    ASSERT_EQ(Run(shortRun).exitCode, 0);
    ASSERT_EQ(listing(), (std::vector<std::string>{"r.png"}));
    const std::string before = ReadAll(out);

    // The longer run meets a folder in the place of its fourth view: nothing of it stays.
    fs::create_directory(dir_ / "r-4.png");
    const std::vector<std::string> longRun = {circuit, "--out", out, "--branches", "1,2,3"};
    const ProcessResult failed = Run(longRun);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find("r-4.png"), std::string::npos) << failed.err;
    EXPECT_EQ(listing(), (std::vector<std::string>{"r-4.png", "r.png"}));
    EXPECT_EQ(ReadAll(out), before);
    fs::remove(dir_ / "r-4.png");

    ASSERT_EQ(Run(longRun).exitCode, 0);
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"r-2.png", "r-3.png", "r-4.png", "r-5.png", "r.png"}));
    std::ofstream(dir_ / "r-9.png") << "not a view";
    fs::copy_file(dir_ / "r-2.png", dir_ / "r-02.png");
    const ProcessResult shorter = Run(shortRun);
    ASSERT_EQ(shorter.exitCode, 0) << shorter.err;
    EXPECT_EQ(shorter.out, out + "\n");
    EXPECT_EQ(listing(), (std::vector<std::string>{"r-02.png", "r-9.png", "r.png"}));
}

// Out of memory is a message and exit status 1 for the report too, never a signal; a report that
// fails leaves no image of its set. Below where the report program's libraries fit, the loader
// says so and the launcher ends with exit status 1 as well.
TEST_F(CliReportTest, OutOfMemoryIsAMessage) {
#if defined(AMPERNIK_UNDER_ASAN)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limits leave";
#else
    constexpr size_t kStep = 1 << 20;
    const size_t start =
        SmallestAddressSpace(AMPERNIK_CLI_PATH, {"--help"}, kStep, size_t{256} << 20, kStep);
    // Each output its own way: PNG encoded on threads of the program's own, BMP by Qt's
    // writer, the PDF by Qt's printer.
    for (const char* ext : {".png", ".bmp", ".pdf"}) {
        SCOPED_TRACE(ext);
        const std::string out = (dir_ / ("r" + std::string(ext))).string();
        const std::vector<std::string> args = {"report", circuit,      "--out",
                                               out,      "--branches", "1,2,3"};
        const size_t enough =
            SmallestAddressSpace(AMPERNIK_CLI_PATH, args, start, size_t{4} << 30, kStep);
        ASSERT_LT(enough, size_t{4} << 30);
        const auto removeViews = [&] {
            for (const auto& e : fs::directory_iterator(dir_))
                if (e.path().extension() == ext) fs::remove(e.path());
        };
        removeViews();
        std::vector<size_t> limits;
        for (size_t k = 0; k < 6; ++k) limits.push_back(start + (enough - start) * k / 6);
        for (size_t k = 1; k <= 4; ++k) limits.push_back(enough - k * kStep);
        int outOfMemory = 0;
        for (size_t limit : limits) {
            SCOPED_TRACE(std::to_string(limit >> 20) + " MiB");
            ProcessOptions limited;
            limited.addressSpaceLimit = limit;
            limited.timeout = std::chrono::seconds(30);
            const ProcessResult r = RunProcess(AMPERNIK_CLI_PATH, args, limited);
            ASSERT_FALSE(r.timedOut);
            ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << " " << r.err;
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
            std::sort(names.begin(), names.end());
            if (r.exitCode == 0) {
                // The circuit and five views (one PDF).
                EXPECT_EQ(names.size(), std::string(ext) == ".pdf" ? 2u : 6u);
                removeViews();
                continue;
            }
            // The program's own message (after fontconfig's, which reads its configuration
            // where Qt starts and says what it could not read), or where a library below Qt
            // crashed instead of saying it had no memory, or the system's loader could not load
            // the report program, the launcher's.
            const bool message =
                r.err.ends_with("Za mało pamięci do wykonania polecenia.\n") ||
                r.err.find("nie uruchomił się: system nie mógł wczytać jego bibliotek") !=
                    std::string::npos ||
                r.err.find("przerwał pracę (sygnał") != std::string::npos;
            EXPECT_TRUE(message) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(names, std::vector<std::string>{"ac.uel"});
            ++outOfMemory;
        }
        EXPECT_GT(outOfMemory, 0);
    }
#endif
}

// A report that cannot be written says which file and why, exits 1 and leaves the previous
// file as it was, with nothing left beside it.
TEST_F(CliReportTest, FailedWritesKeepThePreviousFile) {
    const ProcessResult missing = Run({circuit, "--out", (dir_ / "no" / "r.pdf").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Folder „" + (dir_ / "no").string() + "” nie istnieje"),
              std::string::npos)
        << missing.err;
    EXPECT_EQ(missing.err.find("QPainter"), std::string::npos) << missing.err;

    testfs::SmallTmpfs tmp(256 * 1024);
    if (!tmp.Mounted()) GTEST_SKIP() << tmp.Why();
    for (const char* name : {"r.pdf", "r.png", "r.bmp"})
        std::ofstream(tmp.Dir() / name, std::ios::binary) << "previous " << name;
    tmp.Fill();
    for (const char* name : {"r.pdf", "r.png", "r.bmp"}) {
        SCOPED_TRACE(name);
        const ProcessResult r = Run({circuit, "--out", (tmp.Dir() / name).string()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("Brak miejsca na dysku: nie zapisano pliku „" +
                             (tmp.Dir() / name).string() + "”"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(ReadAll(tmp.Dir() / name), std::string("previous ") + name);
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp.Dir())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "r.bmp", "r.pdf", "r.png"}));
}

TEST_F(CliReportTest, LongReportStopsOnCtrlCBetweenItsSteps) {
    // The full board with every branch and its characteristics: seconds of work, stopped
    // within the first.
    const fs::path board = dir_ / "board.uel";
    SaveCircuit(bench::FullMesh(), board.string());
    std::string all = "1";
    for (int b = 2; b <= 157; ++b) all += "," + std::to_string(b);
    ProcessOptions o;
    o.interruptAfter = std::chrono::milliseconds(400);
    o.timeout = std::chrono::minutes(5);
    const fs::path out = dir_ / "r.png";
    const ProcessResult r =
        Run({board.string(), "--out", out.string(), "--branches", all, "--sweep", "10:1e4"}, o);
    if (r.exitCode == 0) GTEST_SKIP() << "the report was done before Ctrl+C";
    EXPECT_EQ(r.signal, SIGINT) << r.exitCode << " " << r.err;
    EXPECT_TRUE(r.err.find("Tworzenie raportu przerwano.") != std::string::npos ||
                r.err.find("Obliczanie charakterystyk przerwano.") != std::string::npos)
        << r.err;
    // The views written are whole files; no temporary is left.
    for (const auto& e : fs::directory_iterator(dir_)) {
        const std::string name = e.path().filename();
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        if (e.path().extension() == ".png") {
            const std::string png = ReadAll(e.path());
            EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << name;
        }
    }
}

// A disk that fills up after the first sheets of a PDF: Qt's writer then refuses the next page,
// and the message still says what happened, as the other writers say it.
TEST_F(CliReportTest, PdfOnADiskThatFillsUpSaysSo) {
    if (!testfs::SmallTmpfs(4096).Mounted()) GTEST_SKIP() << testfs::SmallTmpfs(4096).Why();
    const fs::path whole = dir_ / "whole.pdf";
    const std::vector<std::string> sheets = {"--branches", "1,2,3", "--out"};
    std::vector<std::string> args{circuit};
    args.insert(args.end(), sheets.begin(), sheets.end());
    args.push_back(whole.string());
    ASSERT_EQ(Run(args).exitCode, 0);
    const size_t half = std::max<size_t>(fs::file_size(whole) / 2 / 4096 * 4096, 4096);
    for (size_t room : {half, half / 2}) {
        SCOPED_TRACE(room);
        testfs::SmallTmpfs part(room);
        ASSERT_TRUE(part.Mounted()) << part.Why();
        args.back() = (part.Dir() / "r.pdf").string();
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("Brak miejsca na dysku: nie zapisano pliku „" + args.back() + "”"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(fs::is_empty(part.Dir()));
    }
}

}  // namespace

// Without the GUI there is no report program; the subcommand says so instead of failing
// obscurely, and the rest of ampernik-cli works.
TEST(CliReportWithoutGui, SaysThisBuildHasNoReport) {
#ifdef AMPERNIK_HAS_REPORT
    GTEST_SKIP() << "this build has the report";
#else
    const ProcessResult r = RunProcess(AMPERNIK_CLI_PATH, {"report", "x.uel", "--out", "x.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("zbudowana bez Qt"), std::string::npos) << r.err;
#endif
}
