/*
 * Checks that PDF, PNG and BMP files are written whole or not at all. The helpers print a one-box
 * PDF, build a test image, list a folder and catch the message of a failed write. The tests go
 * from good writes and damaged PDFs, through pixel-exact encoding, to a missing folder and a full
 * file system. In the failure tests the message must name the folder or file, and the folder must
 * hold just what it held before.
 */
#include "qt/QtSafeSave.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Errors.h"
#include "qt/QtBitmap.h"
#include "qt/QtCanvas.h"
#include "qt/QtPrinter.h"
#include "support/FileSystems.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

// Reads in binary, so the bytes compare exactly. A file that cannot be opened gives an empty
// vector.
Bytes ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
void Put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // directory_iterator has no defined order, so the names are sorted before tests compare them
    // with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}
// Decodes the path with Qt's file name encoding, so non-ASCII folders survive the trip from
// std::string to QString.
QString Q(const fs::path& p) {
    return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// A one-sheet PDF with a box, as a report prints it.
void PrintPdf(const fs::path& path) {
    // The order matters: the output path first, then Refresh(), then BeginDoc(), and the canvas is
    // drawn on only while the job is open.
    TQtPrinter printer;
    printer.SetPdfOutput(Q(path));
    printer.Refresh();
    printer.BeginDoc("test");
    try {
        printer.Canvas()->Rectangle(100, 100, 2000, 2000);
        printer.EndDoc();
    } catch (...) {
        // A failure while drawing or ending the document aborts the job before the same exception
        // goes on to the caller, so MessageOf() sees the original error.
        printer.Abort();
        throw;
    }
}

// Only EAmpernikError is turned into text. Any other exception type passes through and fails the
// calling test, so a raw library error cannot pass for a proper message.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EAmpernikError& e) {
        return e.what();
    }
    return "";
}

QImage SomeImage() {
    QImage image(300, 200, QImage::Format_RGB32);
    // Neighbouring pixels differ, so a shifted row or swapped channels would show. Pixel (10, 20)
    // is red 10, green 20, blue 10 ^ 20 = 30. Red starts again at 0 from x = 256, as qRgb keeps
    // the low 8 bits.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x, y, x ^ y));
    return image;
}
}  // namespace

TEST(QtSafeSave, WritesWholeFilesAndNothingElse) {
    const fs::path dir = testfs::TempDir("qtsave");
    PrintPdf(dir / "r.pdf");
    EXPECT_TRUE(PdfIsComplete((dir / "r.pdf").string()));
    SaveImageFile(SomeImage(), Q(dir / "r.png"), "PNG");
    EXPECT_EQ(QImage(Q(dir / "r.png")).pixel(10, 20), qRgb(10, 20, 10 ^ 20));
    ASSERT_TRUE(SaveBmp(Q(dir / "r.bmp"), SomeImage()));
    EXPECT_EQ(QImage(Q(dir / "r.bmp")).depth(), 32);  // read back as RGB32
    // The exact list also proves that no temporary file stays beside the three results.
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"r.bmp", "r.pdf", "r.png"}));

    // A PDF that lost bytes anywhere, or its end, is not whole.
    const Bytes whole = ReadAll(dir / "r.pdf");
    // Dropping the last 10 bytes takes away the %%EOF marker that closes a PDF.
    Bytes cut(whole.begin(), whole.end() - 10);
    std::ofstream(dir / "cut.pdf", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    EXPECT_FALSE(PdfIsComplete((dir / "cut.pdf").string()));
    Bytes gap = whole;
    // Taking 100 bytes out of the middle leaves the header and the end marker in place, but later
    // objects no longer sit at the offsets the file records. Looking at both ends alone would miss
    // this.
    gap.erase(gap.begin() + 200, gap.begin() + 300);
    std::ofstream(dir / "gap.pdf", std::ios::binary)
        .write(reinterpret_cast<const char*>(gap.data()), static_cast<std::streamsize>(gap.size()));
    EXPECT_FALSE(PdfIsComplete((dir / "gap.pdf").string()));
    fs::remove_all(dir);
}

// The page encoder's files read back pixel for pixel as the image, from any format the
// pages are drawn in, and the same as Qt's own writer gives; with alpha Qt's writer is used.
TEST(QtSafeSave, PageEncoderKeepsEveryPixel) {
    QImage page(411, 233, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        TQtCanvas canvas(&page);
        canvas.Font.Height = 14;
        for (int i = 0; i < 12; ++i) canvas.TextOut(5 + 30 * i, 10 + 15 * i, "I=1,5 A");
        canvas.Pen.Color = 0x0000FF;
        canvas.MoveTo(0, 0);
        canvas.LineTo(410, 232);
        // The canvas is finished and then destroyed at the end of this scope, before the image is
        // copied, converted and encoded below.
        canvas.Finish();
    }
    const QImage noise = SomeImage();  // every byte value in every channel
    QImage argb(37, 11, QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) argb.setPixel(x, y, qRgba(x * 7, y * 20, 3, x * 6));
    const QImage cases[] = {page, noise, noise.convertToFormat(QImage::Format_RGB888),
                            page.convertToFormat(QImage::Format_RGB16), argb};
    for (const QImage& image : cases) {
        SCOPED_TRACE(image.format());
        const QByteArray png = EncodePagePng(image);
        ASSERT_FALSE(png.isEmpty());
        const QImage back = QImage::fromData(png, "PNG");
        // QImage equality needs equal formats, and the decoder picks its own, so both sides are
        // converted first. ARGB32 keeps the alpha channel in the comparison; the opaque images use
        // RGB32.
        const QImage::Format f =
            image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        EXPECT_EQ(back.convertToFormat(f), image.convertToFormat(f));
        QByteArray qt;
        QBuffer buffer(&qt);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, "PNG").write(image));
        // Decoded pixels are compared, not file bytes, since two encoders may compress the same
        // image differently.
        EXPECT_EQ(back.convertToFormat(f), QImage::fromData(qt, "PNG").convertToFormat(f));
    }
    const fs::path dir = testfs::TempDir("qtsave");
    SaveFileBytes(EncodePagePng(page), Q(dir / "p.png"));
    EXPECT_EQ(QImage(Q(dir / "p.png")).convertToFormat(QImage::Format_RGB32), page);
    // Bytes an encoder did not give are a failed write, which keeps the previous file.
    EXPECT_NE(MessageOf([&] { SaveFileBytes({}, Q(dir / "p.png")); }).find("p.png"),
              std::string::npos);
    // The write that just failed must not have emptied or replaced the earlier picture.
    EXPECT_EQ(QImage(Q(dir / "p.png")).convertToFormat(QImage::Format_RGB32), page);
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"p.png"});
    fs::remove_all(dir);
}

// A missing folder is named instead of Qt's "QPainter::begin(): Returned false".
TEST(QtSafeSave, MissingFolderIsNamed) {
    const fs::path dir = testfs::TempDir("qtsave");
    const fs::path pdf = dir / "no" / "r.pdf";
    // The message names the folder that is missing, not the file that was to go into it.
    const std::string want = "Folder „" + (dir / "no").string() + "” nie istnieje";
    EXPECT_NE(MessageOf([&] { PrintPdf(pdf); }).find(want), std::string::npos);
    EXPECT_NE(
        MessageOf([&] { SaveImageFile(SomeImage(), Q(dir / "no" / "r.png"), "PNG"); }).find(want),
        std::string::npos);
    // The missing folder must not be created as a side effect, nor a partial file left in its
    // parent.
    EXPECT_EQ(Listing(dir), std::vector<std::string>{});
    fs::remove_all(dir);
}

// On a full file system each format fails with the reason, the previous file stays byte for
// byte and no temporary is left.
TEST(QtSafeSave, FullFileSystemKeepsThePreviousFiles) {
    testfs::SmallTmpfs tmp(256 * 1024);
    // Where the small file system cannot be mounted, the test is skipped with the reason instead
    // of failing.
    if (!tmp.Mounted()) GTEST_SKIP() << tmp.Why();
    // Each old file holds its own name as content, so the check after the failed write needs no
    // other record. They are written before Fill(), while there is still room.
    for (const char* name : {"r.pdf", "r.png", "r.bmp", "page.png"}) Put(tmp.Dir() / name, name);
    tmp.Fill();
    // Listed after Fill(), so whatever that call adds to the folder counts as present before the
    // writes.
    const std::vector<std::string> before = Listing(tmp.Dir());
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"r.pdf", [&] { PrintPdf(tmp.Dir() / "r.pdf"); }},
        {"r.png", [&] { SaveImageFile(SomeImage(), Q(tmp.Dir() / "r.png"), "PNG"); }},
        {"r.bmp", [&] { SaveBmp(Q(tmp.Dir() / "r.bmp"), SomeImage()); }},
        {"page.png", [&] { SaveFileBytes(EncodePagePng(SomeImage()), Q(tmp.Dir() / "page.png")); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // Compared as a whole, so all four ways of writing must report the full disk with the same
        // wording and the full path.
        EXPECT_EQ(MessageOf(write), "Brak miejsca na dysku: nie zapisano pliku „" +
                                        (tmp.Dir() / name).string() + "” (Disk full).");
        const Bytes b = ReadAll(tmp.Dir() / name);
        EXPECT_EQ(std::string(b.begin(), b.end()), name);
    }
    EXPECT_EQ(Listing(tmp.Dir()), before);
}
