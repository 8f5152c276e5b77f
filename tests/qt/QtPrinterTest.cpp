/*
 * Prints a small drawing to PDF through the Qt printer and checks what lands on the paper. The
 * fixture gives pages 1 to 3 a black box whose position tells the page number. Its sheet reader
 * turns the finished PDF into images with the poppler command-line tools and probes those
 * positions, so page order and merging compare as plain lists of numbers. The PDF output is set on
 * the printer before a job starts. The last test needs no page and checks a printer that has no
 * job.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include "page/LumoPage.h"
#include "qt/QtCanvas.h"
#include "qt/QtPrinter.h"

namespace {

QString OutDir() {
    const QString d = QString(AMPERNIK_BINARY_DIR) + "/qt_printer_test";
    QDir().mkpath(d);
    return d;
}

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A tool that does not start, or runs for over a minute, yields an empty string. The exit code
    // is not looked at.
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& pdf) {
    const QString info = RunTool("pdfinfo", {pdf});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    // Without a "Pages:" line the count is -1, and the loop in Sheets() then gives no sheets.
    return -1;
}

// Page p (1..3) holds a black box at x = 20 p mm, 20 mm from the top.
struct PdfFixture : ::testing::Test {
    TLumoPage page;
    QImage screenImage{10, 10, QImage::Format_RGB32};
    TQtCanvas screen{&screenImage};
    TQtPrinter printer;
    QString pdf;

    void SetUp() override {
        page.canvas = &screen;
        page.printer = &printer;
        for (int p = 1; p <= 3; ++p) {
            page.SetPageNumber(p);
            page.Rectangle(20 * p, 20, 20 * p + 15, 35);
        }
        page.WorldRect = TRect{0, 0, 210, 297};
        pdf = OutDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
              ".pdf";
        QFile::remove(pdf);
        printer.SetPdfOutput(pdf);
    }

    // Which boxes are on each sheet, rasterised at 25 dots per inch.
    std::vector<std::vector<int>> Sheets() {
        const QString prefix = pdf.left(pdf.size() - 4);
        RunTool("pdftoppm", {"-r", "25", "-png", pdf, prefix});
        std::vector<std::vector<int>> r;
        for (int s = 1; s <= PdfPages(pdf); ++s) {
            QImage img(QString("%1-%2.png").arg(prefix).arg(s));
            // pdftoppm pads the sheet number to the width of the page count: "-1.png" for 3 pages,
            // "-01.png" for 10 or more.
            if (img.isNull()) img.load(QString("%1-%2.png").arg(prefix).arg(s, 2, 10, QChar('0')));
            std::vector<int> boxes;
            for (int p = 1; p <= 3; ++p) {
                // Probes the middle of the 15 mm box: for p = 1, 27.5 mm at 25 dpi is pixel 27;
                // for p = 3, 67.5 mm is pixel 66.
                const int x = static_cast<int>((20 * p + 7.5) * 25 / 25.4);
                const int y = static_cast<int>(27.5 * 25 / 25.4);
                if (!img.isNull() && qGray(img.pixel(x, y)) < 64) boxes.push_back(p);
            }
            r.push_back(boxes);
        }
        return r;
    }
};

TEST_F(PdfFixture, GeometryAtPdfResolution) {
    page.ReadPrinterGeometry();
    EXPECT_EQ(page.PrintSettings.DpiX, 1200);
    EXPECT_EQ(page.PrintSettings.DpiY, 1200);
    // A4 in printer dots: 210 / 25.4 * 1200 = 9921.3 and 297 / 25.4 * 1200 = 14031.5, both cut to
    // whole dots.
    EXPECT_EQ(page.PrinterRect, (TRect{0, 0, 9921, 14031}));
    EXPECT_EQ(page.PrintSettings.PhysicalOffsetX, 0);
    EXPECT_EQ(page.PrintSettings.DeviceName, "PDF");
}

TEST_F(PdfFixture, SheetPerPageInListOrder) {
    page.Print({3, 1, 2}, false);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 3);
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains("A4"));
    EXPECT_EQ(Sheets(), (std::vector<std::vector<int>>{{3}, {1}, {2}}));
    // Printing must leave the page on its screen canvas, or later drawing would go to a finished
    // print job.
    EXPECT_EQ(page.canvas, &screen);
    EXPECT_FALSE(printer.Printing());
}

TEST_F(PdfFixture, OneSheet) {
    page.Print({2, 1}, true);
    // Both pages share one sheet. Sheets() probes the boxes in ascending order, so the list order
    // {2, 1} does not show here.
    EXPECT_EQ(Sheets(), (std::vector<std::vector<int>>{{1, 2}}));
}

TEST(QtPrinter, NoJobWithoutBegin) {
    TQtPrinter printer;
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Canvas(), nullptr);
    EXPECT_THROW(printer.NewPage(), EPrinterError);
    EXPECT_THROW(printer.EndDoc(), EPrinterError);
}

}  // namespace
