#pragma once
// File-system situations for tests of file writing: a small tmpfs that can be filled up or made
// read-only (needs root: mount), and running a check as an ordinary user (needs root: setuid).
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace testfs {

// A fresh empty folder for the running test.
std::filesystem::path TempDir(const std::string& tag);

// A tmpfs of `bytes` bytes mounted on a fresh folder; Why() says why there is none.
class SmallTmpfs {
public:
    explicit SmallTmpfs(size_t bytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::filesystem::path& Dir() const { return dir_; }
    // Writes a filler file until the file system is full.
    void Fill();
    bool RemountReadOnly();

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    std::string why_;
};

// Runs `check` in a child process as the user nobody; returns its exit status (0: passed),
// or -1 with `why` set when that is not possible (not root). The child writes what it wants the
// test to report into `message`.
int RunAsNobody(const std::function<int(std::string& message)>& check, std::string& message,
                std::string& why);

}  // namespace testfs
