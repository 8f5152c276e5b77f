#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/Errors.h"
#include "platform/PlatformTexts.h"

namespace {
std::string Quoted(const std::string& path) {
    return Text(TPlatformText::Quoted, {path});
}

std::string RuntimeText(int err) {
    return EInOutError::FromErrno(err).what();
}

[[noreturn]] void Throw(const std::string& message) {
    throw EInOutError(message);
}

// Closes a descriptor on every way out of a block.
struct FdGuard {
    int fd;
    ~FdGuard() {
        if (fd >= 0) ::close(fd);
    }
};

bool ReadAll(int fd, uint8_t* at, size_t n, off_t offset) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, at, n, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;  // the file shrank under us
            return false;
        }
        at += got, n -= static_cast<size_t>(got), offset += got;
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* at, size_t n, off_t offset) {
    while (n > 0) {
        const ssize_t put = ::pwrite(fd, at, n, offset);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = ENOSPC;
            return false;
        }
        at += put, n -= static_cast<size_t>(put), offset += put;
    }
    return true;
}

// `path` as given names the file; the folder that is missing is the one of the file really
// written (`target`, symbolic links followed), which may be elsewhere.
std::string WriteFailure(const std::string& path, const std::string& target, int err) {
    switch (err) {
        case 0:
            return Text(TPlatformText::WriteError, {Quoted(path)});
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Text(TPlatformText::DiskFull, {Quoted(path), RuntimeText(err)});
        case EROFS:
            return Text(TPlatformText::ReadOnlyFileSystem, {Quoted(path), RuntimeText(err)});
        case EACCES:
        case EPERM:
            return Text(TPlatformText::NoWritePermission, {Quoted(path), RuntimeText(err)});
        case ENOENT:
        case ENOTDIR:
            return Text(TPlatformText::FolderMissing,
                        {Quoted(FolderOf(target)), Quoted(path), RuntimeText(err)});
        default:
            return Text(TPlatformText::NotSaved, {Quoted(path), RuntimeText(err)});
    }
}

// Follows symbolic links at the end of `path` (also dangling ones: saving through a link to a
// file not yet there creates that file), so that the temporary lies beside the real file.
std::string ResolveLinks(const std::string& given, const std::string& shown) {
    std::string p = given;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) return p;
        link.resize(static_cast<size_t>(n));
        if (link[0] == '/') {
            p = link;
        } else {
            std::string joined = FolderOf(p);
            joined += '/';
            joined += link;
            p = std::move(joined);
        }
    }
    Throw(Text(TPlatformText::TooManyLinks, {Quoted(shown), RuntimeText(ELOOP)}));
}

constexpr const char* kTempMark = ".~";
constexpr const char* kTempEnd = ".tmp";

// "name.~NNN.tmp" for the file "name": the temporaries this program makes.
bool IsOurTemporary(const std::string& entry, const std::string& base) {
    const std::string head = base + kTempMark;
    const size_t endLen = std::strlen(kTempEnd);
    if (entry.size() <= head.size() + endLen || entry.compare(0, head.size(), head) != 0 ||
        entry.compare(entry.size() - endLen, endLen, kTempEnd) != 0)
        return false;
    for (size_t i = head.size(); i < entry.size() - endLen; ++i)
        if (entry[i] < '0' || entry[i] > '9') return false;
    return true;
}

// Removes temporaries beside `target` that no running save holds: each save keeps an exclusive
// lock on its temporary, and the lock dies with the process, so an unlocked one was left by a
// save that was killed. Runs under the folder's lock (TFolderLock), as every save makes and
// locks its temporary, so no temporary is seen between its making and its locking.
void RemoveStaleTemporaries(int folderFd, const std::string& target) {
    const std::string folder = FolderOf(target);
    const size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const int listFd = ::dup(folderFd);
    if (listFd < 0) return;
    DIR* d = ::fdopendir(listFd);
    if (!d) {
        ::close(listFd);
        return;
    }
    while (const dirent* ent = ::readdir(d)) {
        const std::string name = ent->d_name;
        if (!IsOurTemporary(name, base)) continue;
        std::string p = folder;
        p += '/';
        p += name;
        const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        FdGuard guard{fd};
        struct stat held {
        }, now{};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) continue;
        // Still the same file under that name (not one made since by another save).
        if (::lstat(p.c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev)
            ::unlink(p.c_str());
    }
    ::closedir(d);
}

// An exclusive lock on the target's folder while a save looks for stale temporaries and makes
// and locks its own. Saves of other files in the folder wait for it only that long. A folder
// that cannot be opened or locked (no read permission, a file system without locks) or a lock
// that some other program holds on for long gets no clean-up: a stale temporary then waits for
// a later save, and a live one is never taken for stale.
class TFolderLock {
public:
    explicit TFolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                return;
            }
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() > until)
                return;
            ::usleep(200);
        }
    }
    ~TFolderLock() {
        if (fd_ >= 0) ::close(fd_);  // and the lock with it
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;
    bool Locked() const { return locked_; }
    int Fd() const { return fd_; }

private:
    int fd_;
    bool locked_ = false;
};

// The caller may not write the existing file `st`. As root the permission bits do not stop a
// write, so a file that nobody may write (r--r--r--) is taken as marked read-only on purpose.
bool MayNotWrite(const std::string& target, const struct stat& st) {
    if (::geteuid() == 0) return (st.st_mode & 0222) == 0;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM);
}
std::mutex gLiveMutex;
TAtomicFile* gLive = nullptr;  // the newest of the objects whose temporary exists
}  // namespace

void TAtomicFile::Unlist() noexcept {
    if (!live_) return;
    const std::lock_guard<std::mutex> lock(gLiveMutex);
    if (prevLive_) prevLive_->nextLive_ = nextLive_;
    if (nextLive_) nextLive_->prevLive_ = prevLive_;
    if (gLive == this) gLive = nextLive_;
    prevLive_ = nextLive_ = nullptr;
    live_ = false;
}

void RemoveLiveTemporaries() noexcept {
    if (!gLiveMutex.try_lock()) return;
    for (const TAtomicFile* f = gLive; f; f = f->nextLive_)
        if (!f->temp_.empty()) ::unlink(f->temp_.c_str());
    gLiveMutex.unlock();
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::vector<uint8_t> ReadRegularFile(const std::string& path, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        switch (err) {
            case ENOENT:
            case ENOTDIR:
                Throw(Text(TPlatformText::FileMissing, {Quoted(path), RuntimeText(err)}));
            case EACCES:
            case EPERM:
                Throw(Text(TPlatformText::NoReadPermission, {Quoted(path), RuntimeText(err)}));
            default:
                Throw(Text(TPlatformText::CannotOpen, {Quoted(path), RuntimeText(err)}));
        }
    }
    FdGuard guard{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        Throw(Text(TPlatformText::CannotRead, {Quoted(path), RuntimeText(errno)}));
    if (S_ISDIR(st.st_mode)) Throw(Text(TPlatformText::IsFolder, {Quoted(path)}));
    if (!S_ISREG(st.st_mode)) {
        const TPlatformText kind = S_ISFIFO(st.st_mode)   ? TPlatformText::KindFifo
                                   : S_ISSOCK(st.st_mode) ? TPlatformText::KindSocket
                                                          : TPlatformText::KindDevice;
        Throw(Text(TPlatformText::NotRegularFile, {Quoted(path), Text(kind)}));
    }
    auto tooLarge = [&](uint64_t size) {
        Throw(Text(TPlatformText::FileTooLarge,
                   {Quoted(path), std::to_string(size), std::to_string(maxBytes)}));
    };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) tooLarge(static_cast<uint64_t>(st.st_size));
    // Back to blocking reads: a regular file never blocks, and EAGAIN must not end the read.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t have = 0;
    // The size from fstat is a hint: a file that grows while being read is read to its end,
    // within the bound.
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() >= maxBytes + size_t{1}) break;
            bytes.resize(std::min(maxBytes + 1, std::max<size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Throw(Text(TPlatformText::CannotRead, {Quoted(path), RuntimeText(errno)}));
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    if (have > maxBytes) tooLarge(have);
    bytes.resize(have);
    return bytes;
}

TAtomicFile::TAtomicFile(const std::string& path) : path_(path) {
    if (path.empty()) Throw(std::string(Text(TPlatformText::NoFileName)));
    target_ = ResolveLinks(path, path);
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            Throw(Text(TPlatformText::FolderInPlace, {Quoted(path), RuntimeText(EISDIR)}));
        if (!S_ISREG(st.st_mode)) Throw(Text(TPlatformText::CannotReplace, {Quoted(path)}));
        if (MayNotWrite(target_, st)) Throw(WriteFailure(path, target_, EACCES));
        exists_ = true;
        mode_ = st.st_mode & 07777;
        uid_ = st.st_uid;
        gid_ = st.st_gid;
        nlink_ = st.st_nlink;
    } else if (errno != ENOENT) {
        Throw(WriteFailure(path, target_, errno));
    }
    const TFolderLock folder(FolderOf(target_));
    if (folder.Locked()) RemoveStaleTemporaries(folder.Fd(), target_);

    // A fresh name beside the target, so that the rename stays on one file system.
    const auto stamp =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                              (static_cast<uint64_t>(::getpid()) << 20));
    int err = 0;
    for (uint64_t attempt = 0; attempt < 100; ++attempt) {
        temp_ =
            target_ + kTempMark + std::to_string((stamp + attempt * 7919) & 0xFFFFFF) + kTempEnd;
        // A new file gets the usual mode (0666 less the umask); an existing one's mode is
        // copied at Commit, and until then the half-written copy is private.
        fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                     exists_ ? 0600 : 0666);
        if (fd_ >= 0) break;
        err = errno;
        if (err != EEXIST) break;
    }
    if (fd_ < 0) {
        temp_.clear();
        if (err == EACCES || err == EPERM)
            Throw(Text(TPlatformText::NoFolderWritePermission,
                       {Quoted(FolderOf(target_)), Quoted(path), RuntimeText(err)}));
        Throw(WriteFailure(path, target_, err));
    }
    // Marks the temporary as in use (RemoveStaleTemporaries), before the folder's lock goes.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    const std::lock_guard<std::mutex> lock(gLiveMutex);
    nextLive_ = gLive;
    if (gLive) gLive->prevLive_ = this;
    gLive = this;
    live_ = true;
}

TAtomicFile::~TAtomicFile() {
    Abort();
}

void TAtomicFile::Abort() noexcept {
    Unlist();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

void TAtomicFile::Fail(int err) {
    // A writer that only says it failed (Qt's PDF and image writers) most often met a full disk.
    struct statvfs fsInfo {};
    if (err == 0 && fd_ >= 0 && ::fstatvfs(fd_, &fsInfo) == 0 && fsInfo.f_bavail == 0) err = ENOSPC;
    Abort();
    Throw(WriteFailure(path_, target_, err));
}

void TAtomicFile::Write(const void* data, size_t size) {
    if (fd_ < 0) Fail(EBADF);
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd_, p, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) Fail(put == 0 ? ENOSPC : errno);
        p += put, size -= static_cast<size_t>(put);
    }
}

void TAtomicFile::Prepare() {
    if (fd_ >= 0 && prepared_) return;
    if (fd_ < 0) Fail(EBADF);
    // A writer that wrote TempPath() by name must have written this same file.
    struct stat held {
    }, named{};
    if (::fstat(fd_, &held) != 0 || ::stat(temp_.c_str(), &named) != 0 ||
        held.st_ino != named.st_ino || held.st_dev != named.st_dev)
        Fail(0);
    if (::fsync(fd_) != 0) Fail(errno);
    if (exists_) {
        if (::fchmod(fd_, mode_) != 0) Fail(errno);
        // Only root can give a file away; an ordinary user's new copy is the user's own.
        if (::geteuid() == 0 && ::fchown(fd_, uid_, gid_) != 0) Fail(errno);
    }
    prepared_ = true;
}

void TAtomicFile::Commit() {
    Prepare();
    struct stat held {};
    if (::fstat(fd_, &held) != 0) Fail(errno);
    if (exists_ && nlink_ > 1) {
        // Renaming would leave the other names on the old contents: copy the finished
        // temporary into the file itself. The old contents are kept in memory meanwhile, so that
        // a write that fails half-way (which can only happen where the file grows) is undone.
        const int out = ::open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (out < 0) Fail(errno);
        FdGuard guard{out};
        struct stat ost {};
        if (::fstat(out, &ost) != 0) Fail(errno);
        std::vector<uint8_t> old(static_cast<size_t>(ost.st_size));
        if (!ReadAll(out, old.data(), old.size(), 0)) Fail(errno);
        std::vector<uint8_t> fresh(static_cast<size_t>(held.st_size));
        if (!ReadAll(fd_, fresh.data(), fresh.size(), 0)) Fail(errno);
        if (!WriteAll(out, fresh.data(), fresh.size(), 0) ||
            ::ftruncate(out, static_cast<off_t>(fresh.size())) != 0 || ::fsync(out) != 0) {
            const int err = errno;
            WriteAll(out, old.data(), old.size(), 0);
            (void)::ftruncate(out, static_cast<off_t>(old.size()));
            ::fsync(out);
            Fail(err);
        }
        Abort();  // the temporary has served
        return;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
    Unlist();
    temp_.clear();
    ::close(fd_);
    fd_ = -1;
    // The rename itself reaches the disk with the folder; a folder that cannot be synced (some
    // file systems refuse) does not make the written file any less complete.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

TAtomicFile& TAtomicFileSet::Add(const std::string& path) {
    files_.push_back(std::make_unique<TAtomicFile>(path));
    return *files_.back();
}

void TAtomicFileSet::Commit() {
    for (const std::unique_ptr<TAtomicFile>& f : files_) f->Prepare();
    // Only renames (or, for a file with several links, a copy in place) from here on.
    for (const std::unique_ptr<TAtomicFile>& f : files_) f->Commit();
    files_.clear();
}

void AtomicWriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    TAtomicFile f(path);
    f.Write(bytes.data(), bytes.size());
    f.Commit();
}

void AtomicWriteFile(const std::string& path, const std::function<void(TAtomicFile&)>& write) {
    TAtomicFile f(path);
    write(f);
    f.Commit();
}
