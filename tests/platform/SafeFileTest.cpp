#include "platform/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Errors.h"
#include "support/FileSystems.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
void Put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}
Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}
// The message of the EInOutError that `f` throws ("" when it throws none).
template <class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const EInOutError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

// Each kind of input that is not an ordinary file is refused before anything is read: a FIFO
// without a writer would block the open for ever, /dev/zero never ends.
TEST(SafeFile, ReadRefusesWhatIsNotAnOrdinaryFile) {
    const fs::path dir = testfs::TempDir("safefile");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    Put(dir / "big", "");
    fs::resize_file(dir / "big", 1001);  // sparse
    Put(dir / "fits", std::string(1000, 'x'));
    struct Case {
        fs::path path;
        const char* message;
    };
    const Case cases[] = {
        {dir / "fifo", "nie jest zwykłym plikiem, lecz to potok (FIFO)"},
        {"/dev/zero", "„/dev/zero” nie jest zwykłym plikiem, lecz to urządzenie"},
        {dir, "jest folderem, a nie plikiem"},
        {dir / "big", "jest za duży: ma 1001 bajtów, a wczytywane są pliki do 1000 bajtów"},
        {dir / "missing", "nie istnieje (File not found)"},
        {dir / "missing" / "x", "nie istnieje (File not found)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const std::string msg = MessageOf([&] { ReadRegularFile(c.path.string(), 1000); });
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.path.string()), std::string::npos) << msg;
    }
    EXPECT_EQ(ReadRegularFile((dir / "fits").string(), 1000).size(), 1000u);
    // A link to a file is read like the file.
    fs::create_symlink(dir / "fits", dir / "link");
    EXPECT_EQ(ReadRegularFile((dir / "link").string(), 1000).size(), 1000u);
    fs::remove_all(dir);
}

TEST(SafeFile, ReadWithoutPermissionSaysSo) {
    const fs::path dir = testfs::TempDir("safefile");
    Put(dir / "secret", "x");
    fs::permissions(dir / "secret", fs::perms::owner_write);
    std::string message, why;
    const std::string path = (dir / "secret").string();
    fs::permissions(dir, fs::perms::all);
    const int status = testfs::RunAsNobody(
        [&](std::string& text) {
            text = MessageOf([&] { ReadRegularFile(path, 100); });
            return text.find("Brak prawa odczytu pliku „" + path + "”") == std::string::npos;
        },
        message, why);
    if (status < 0) {
        const std::string text = MessageOf([&] { ReadRegularFile(path, 100); });
        EXPECT_NE(text.find("Brak prawa odczytu pliku"), std::string::npos) << text;
    } else {
        EXPECT_EQ(status, 0) << message;
    }
    fs::remove_all(dir);
}

TEST(SafeFile, WriteReplacesTheFileAndLeavesNothingElse) {
    const fs::path dir = testfs::TempDir("safefile");
    const fs::path file = dir / "a.uel";
    AtomicWriteFile(file.string(), B("first"));
    EXPECT_EQ(ReadAll(file), B("first"));
    AtomicWriteFile(file.string(), [](TAtomicFile& f) { f.Write("second", 6); });
    EXPECT_EQ(ReadAll(file), B("second"));
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"a.uel"});

    // A writer that wants a path writes the temporary by name; nothing shows until Commit.
    {
        TAtomicFile f(file.string());
        EXPECT_EQ(fs::path(f.TempPath()).parent_path(), dir);
        Put(f.TempPath(), "third");
        EXPECT_EQ(ReadAll(file), B("second"));
        f.Commit();
    }
    EXPECT_EQ(ReadAll(file), B("third"));
    // Destroyed without Commit: the target stays, the temporary goes.
    {
        TAtomicFile f(file.string());
        f.Write("lost", 4);
    }
    EXPECT_EQ(ReadAll(file), B("third"));
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"a.uel"});
    fs::remove_all(dir);
}

TEST(SafeFile, WriteKeepsModeOwnerLinksAndRemovesStaleTemporaries) {
    const fs::path dir = testfs::TempDir("safefile");
    const fs::path file = dir / "a.uel";
    Put(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    AtomicWriteFile(file.string(), B("new"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
    }

    // A symbolic link is followed: the link stays, its target gets the contents, also when the
    // target does not exist yet.
    fs::create_symlink("a.uel", dir / "link.uel");
    AtomicWriteFile((dir / "link.uel").string(), B("via link"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.uel"));
    EXPECT_EQ(ReadAll(file), B("via link"));
    fs::create_symlink(dir / "later.uel", dir / "dangling.uel");
    AtomicWriteFile((dir / "dangling.uel").string(), B("made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.uel"));
    EXPECT_EQ(ReadAll(dir / "later.uel"), B("made"));

    // Hard links all see the new contents.
    fs::create_hard_link(file, dir / "hard.uel");
    AtomicWriteFile(file.string(), B("both names, longer than before"));
    EXPECT_EQ(ReadAll(dir / "hard.uel"), B("both names, longer than before"));
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    AtomicWriteFile((dir / "hard.uel").string(), B("short"));
    EXPECT_EQ(ReadAll(file), B("short"));
    fs::remove(dir / "hard.uel");

    // Temporaries of a killed save go; one that a running save holds (locked) stays, and so do
    // files that merely look alike.
    Put(dir / "a.uel.~123.tmp", "stale");
    Put(dir / "a.uel.~9.tmp", "stale");
    Put(dir / "a.uel.~x1.tmp", "not ours");
    Put(dir / "b.uel.~5.tmp", "another file's");
    Put(dir / "a.uel.~77.tmp", "in use");
    const int held = ::open((dir / "a.uel.~77.tmp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    AtomicWriteFile(file.string(), B("clean"));
    ::close(held);
    EXPECT_EQ(Listing(dir),
              (std::vector<std::string>{"a.uel", "a.uel.~77.tmp", "a.uel.~x1.tmp", "b.uel.~5.tmp",
                                        "dangling.uel", "later.uel", "link.uel"}));
    fs::remove_all(dir);
}

// Saves of one file by several processes at once all succeed and leave only the file: a save's
// clean-up of stale temporaries never takes another save's new one for stale.
TEST(SafeFile, ConcurrentSavesOfOneFileAllSucceed) {
    const fs::path dir = testfs::TempDir("safefile");
    const fs::path file = dir / "a.uel";
    constexpr int kProcesses = 8, kSavesEach = 125;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            const Bytes bytes = B(std::string(4096 + p, static_cast<char>('a' + p)));
            for (int i = 0; i < kSavesEach; ++i) {
                try {
                    AtomicWriteFile(file.string(), bytes);
                } catch (const std::exception& e) {
                    if (failed++ == 0) std::fprintf(stderr, "%s\n", e.what());
                }
            }
            ::_exit(std::min(failed, 100));
        }
        children.push_back(pid);
    }
    int failed = 0;
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        failed += WEXITSTATUS(status);
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"a.uel"});
    // Whole: one process's bytes.
    const Bytes last = ReadAll(file);
    ASSERT_GE(last.size(), 4096u);
    EXPECT_EQ(std::count(last.begin(), last.end(), last[0]), static_cast<long>(last.size()));
    fs::remove_all(dir);
}

// Failures name the file and the reason, and leave the folder as it was.
TEST(SafeFile, WriteFailuresSayWhy) {
    const fs::path dir = testfs::TempDir("safefile");
    fs::create_directory(dir / "folder.uel");
    ASSERT_EQ(::mkfifo((dir / "fifo.uel").c_str(), 0600), 0);
    Put(dir / "ro.uel", "keep");
    ASSERT_EQ(::chmod((dir / "ro.uel").c_str(), 0444), 0);
    // A link whose target lies in a folder that does not exist: that folder is the one named.
    fs::create_symlink(dir / "gone" / "target.uel", dir / "link.uel");
    struct Case {
        fs::path path;
        std::string message;
    };
    const Case cases[] = {
        {dir / "no" / "such.uel", "Folder „" + (dir / "no").string() +
                                      "” nie istnieje: nie zapisano pliku „" +
                                      (dir / "no" / "such.uel").string() + "” (File not found)."},
        {dir / "link.uel", "Folder „" + (dir / "gone").string() +
                               "” nie istnieje: nie zapisano pliku „" +
                               (dir / "link.uel").string() + "” (File not found)."},
        {dir / "folder.uel", "„" + (dir / "folder.uel").string() + "” jest folderem"},
        {dir / "fifo.uel", "„" + (dir / "fifo.uel").string() + "” nie jest zwykłym plikiem"},
        // Refused by its mode bits, also for root, whom the system would let write it.
        {dir / "ro.uel", "Brak prawa zapisu do pliku „" + (dir / "ro.uel").string() + "”"},
        {"", "Nie podano nazwy pliku"},
    };
    const auto before = Listing(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const std::string msg = MessageOf([&] { AtomicWriteFile(c.path.string(), B("x")); });
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
    EXPECT_EQ(Listing(dir), before);
    EXPECT_EQ(ReadAll(dir / "ro.uel"), B("keep"));
    fs::remove_all(dir);
}

// As an ordinary user: a file of someone else's that the user may not write is refused, even
// though the folder would let the rename replace it; a folder the user may not write says so.
TEST(SafeFile, OrdinaryUserMayNotReplaceAProtectedFile) {
    const fs::path dir = testfs::TempDir("safefile");
    const fs::path file = dir / "theirs.uel";
    const fs::path closed = dir / "closed";
    Put(file, "keep");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    fs::create_directory(closed);
    ASSERT_EQ(::chmod(closed.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    std::string message, why;
    const int status = testfs::RunAsNobody(
        [&](std::string& text) {
            const std::string a = MessageOf([&] { AtomicWriteFile(file.string(), B("lost")); });
            const std::string b =
                MessageOf([&] { AtomicWriteFile((closed / "new.uel").string(), B("x")); });
            text = a + "\n" + b;
            return (a.find("Brak prawa zapisu do pliku „" + file.string() + "”") ==
                    std::string::npos) +
                   2 * (b.find("Brak prawa zapisu w folderze „" + closed.string() + "”") ==
                        std::string::npos);
        },
        message, why);
    if (status < 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << why << "; the read-only case runs in SafeFile.WriteFailuresSayWhy";
    }
    EXPECT_EQ(status, 0) << message;
    EXPECT_EQ(ReadAll(file), B("keep"));
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"closed", "theirs.uel"}));
    fs::remove_all(dir);
}

// On a full file system the write fails with its reason, the previous file stays byte for byte
// and no temporary is left; a read-only file system says so.
TEST(SafeFile, FullAndReadOnlyFileSystems) {
    testfs::SmallTmpfs tmp(64 * 1024);
    if (!tmp.Mounted()) GTEST_SKIP() << tmp.Why();
    const fs::path file = tmp.Dir() / "a.pdf";
    AtomicWriteFile(file.string(), B("previous"));
    tmp.Fill();
    const std::string msg =
        MessageOf([&] { AtomicWriteFile(file.string(), Bytes(16 * 1024, 'x')); });
    EXPECT_EQ(msg,
              "Brak miejsca na dysku: nie zapisano pliku „" + file.string() + "” (Disk full).");
    EXPECT_EQ(ReadAll(file), B("previous"));
    EXPECT_EQ(Listing(tmp.Dir()), (std::vector<std::string>{"a.pdf", "filler"}));

    ASSERT_TRUE(tmp.RemountReadOnly());
    const std::string ro = MessageOf([&] { AtomicWriteFile(file.string(), B("x")); });
    EXPECT_NE(
        ro.find("System plików jest tylko do odczytu: nie zapisano pliku „" + file.string() + "”"),
        std::string::npos)
        << ro;
    EXPECT_EQ(ReadAll(file), B("previous"));
}
