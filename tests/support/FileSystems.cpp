/*
 * Sets up the conditions that file-writing tests need. TempDir gives the running test an empty
 * folder. SmallTmpfs mounts a size-limited file system on such a folder, after which it can be
 * filled or remounted read-only, and its destructor unmounts and deletes it. RunAsNobody forks, so
 * that giving up root affects only the child, and passes the child's message back through a pipe.
 */
#include "support/FileSystems.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>

namespace fs = std::filesystem;

namespace testfs {

// The path is built from the tag, the process id and the test name, so a second call with the same
// tag in one test returns the same folder, emptied again.
fs::path TempDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path d = fs::temp_directory_path() /
                       ("ampernik-" + tag + "-" + std::to_string(::getpid()) + "-" +
                        (info ? std::string(info->test_suite_name()) + "." + info->name() : ""));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Failure does not throw: mounted_ stays false and why_ holds the reason. Without root, dir_ also
// stays empty, which tells the destructor that there is nothing to delete.
SmallTmpfs::SmallTmpfs(size_t bytes) {
    if (::geteuid() != 0) {
        why_ = "mounting a small tmpfs needs root; the tests run as an ordinary user";
        return;
    }
    dir_ = TempDir("tmpfs");
    const std::string opts = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, opts.c_str()) != 0) {
        why_ = std::string("mount -t tmpfs failed: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallTmpfs::~SmallTmpfs() {
    // Detaching has to come before the removal, and MNT_DETACH succeeds even while a file on the
    // mount is still open.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

void SmallTmpfs::Fill() {
    std::FILE* f = std::fopen((dir_ / "filler").c_str(), "wb");
    if (!f) return;
    static const char block[4096] = {};
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    // The last partial block: byte by byte until nothing more fits.
    std::setvbuf(f, nullptr, _IONBF, 0);
    while (std::fwrite(block, 1, 1, f) == 1) {
    }
    std::fclose(f);
}

bool SmallTmpfs::RemountReadOnly() {
    return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

int RunAsNobody(const std::function<int(std::string& message)>& check, std::string& message,
                std::string& why) {
    if (::geteuid() != 0) {
        why = "not root: cannot switch to another user";
        return -1;
    }
    const passwd* pw = ::getpwnam("nobody");
    const uid_t uid = pw ? pw->pw_uid : 65534;
    const gid_t gid = pw ? pw->pw_gid : 65534;
    int pipefd[2];
    if (::pipe(pipefd) != 0) {
        why = "pipe failed";
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        why = "fork failed";
        return -1;
    }
    if (child == 0) {
        ::close(pipefd[0]);
        int status = 99;
        std::string text;
        // The order matters: after setuid the process no longer has the right to change its
        // groups. If a step fails, the check does not run and the status stays 99.
        if (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0) {
            status = check(text);
        } else {
            text = "setuid(nobody) failed";
        }
        if (!text.empty()) (void)!::write(pipefd[1], text.data(), text.size());
        ::_exit(status);
    }
    ::close(pipefd[1]);
    char buf[1024];
    ssize_t n;
    // Reading to the end before waitpid keeps a child with a long message from blocking on a full
    // pipe.
    while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0)
        message.append(buf, static_cast<size_t>(n));
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace testfs
