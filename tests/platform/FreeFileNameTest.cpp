#include "platform/FreeFileName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(FreeFileName, LeavesEarlierOutputsAlone) {
    const fs::path dir = fs::temp_directory_path() / "ampernik-free-name";
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto touch = [&](const char* name) { std::ofstream(dir / name) << "x"; };
    const std::string print = (dir / "print.pdf").string();
    EXPECT_EQ(FreeFileName(print), print);  // nothing there yet
    touch("print.pdf");
    EXPECT_EQ(FreeFileName(print), (dir / "print-2.pdf").string());
    touch("print-2.pdf");
    touch("print-3.pdf");
    EXPECT_EQ(FreeFileName(print), (dir / "print-4.pdf").string());
    EXPECT_EQ(FreeFileName((dir / "print-3.pdf").string()), (dir / "print-4.pdf").string());
    // A folder and a dangling link are taken as well.
    fs::create_directory(dir / "out");
    EXPECT_EQ(FreeFileName((dir / "out").string()), (dir / "out-2").string());
    fs::create_symlink(dir / "nowhere", dir / "link.pdf");
    EXPECT_EQ(FreeFileName((dir / "link.pdf").string()), (dir / "link-2.pdf").string());
    EXPECT_EQ(FreeFileName(""), "");
    fs::remove_all(dir);
}

}  // namespace
