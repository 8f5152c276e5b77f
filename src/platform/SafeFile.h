#pragma once
// Reading and writing whole files safely (POSIX).
//
// Reading opens without blocking and refuses anything that is not a regular file (a FIFO would
// block for ever, a device like /dev/zero never ends) and files larger than the caller's bound,
// all before a byte is read.
//
// Writing goes to a temporary file beside the target ("name.~NNN.tmp"), which is flushed to disk
// and renamed over the target only when complete: a failed write leaves the previous file as it
// was and removes the temporary. An existing target keeps its mode (and, for root, its owner); a
// target the user may not write is refused; a symbolic link is followed, so its target is
// rewritten and the link stays. A target with several hard links is rewritten in place from the
// finished temporary, so that every name sees the new contents (see TAtomicFile::Commit).
// Temporaries of this naming left beside the target by a killed program are removed.
//
// Every failure throws EInOutError with a Polish message that names the file and the reason,
// followed by the runtime's text in parentheses.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The whole regular file at `path`; refuses a file of more than `maxBytes` bytes.
std::vector<uint8_t> ReadRegularFile(const std::string& path, size_t maxBytes);

// One file being written. The constructor checks the target and creates the temporary; write
// through Write() or Fd(), or let a writer that wants a path (Qt) write TempPath(), then Commit().
// Destroying an uncommitted object removes the temporary and leaves the target untouched.
class TAtomicFile {
public:
    explicit TAtomicFile(const std::string& path);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // The path as given, which messages name; the file really written (symbolic links
    // followed); the temporary beside it.
    const std::string& Path() const { return path_; }
    const std::string& TargetPath() const { return target_; }
    const std::string& TempPath() const { return temp_; }
    int Fd() const { return fd_; }

    // Writes all of `data` to the temporary; throws (and aborts) on failure.
    void Write(const void* data, size_t size);
    // Flushes the written temporary to disk and gives it the target's mode (and owner): all
    // that can fail but putting it in place. Throws (and aborts) on failure.
    void Prepare();
    // Prepares the temporary if that is not done, and puts it in the target's place. Throws
    // (and aborts) on failure; the previous file is then as it was.
    void Commit();
    // Removes the temporary; the target stays as it was.
    void Abort() noexcept;
    // Aborts and throws the message for a failed write with system error `err` (0: unknown,
    // for writers that report only that they failed; a full file system is then recognised).
    [[noreturn]] void Fail(int err);

private:
    std::string path_;
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool exists_ = false;  // the target existed when the object was made
    unsigned mode_ = 0;    // its permission bits
    unsigned uid_ = 0, gid_ = 0;
    unsigned long nlink_ = 1;
    bool prepared_ = false;
    // The objects whose temporary exists, for RemoveLiveTemporaries.
    TAtomicFile* prevLive_ = nullptr;
    TAtomicFile* nextLive_ = nullptr;
    bool live_ = false;
    void Unlist() noexcept;
    friend void RemoveLiveTemporaries() noexcept;
};

// Removes the temporary of every TAtomicFile still alive, for a process that has to end at
// once (out of memory where nothing can unwind): nothing half-written stays behind. Allocates
// nothing and waits for no lock (a list being changed by another thread that moment is left).
void RemoveLiveTemporaries() noexcept;

// Files written as one set (the views of a report): each goes to its temporary and is prepared
// as it is written, and only when all are ready are they put in place, one after another, so
// that a failure on the way leaves every previous file as it was and none of the new ones.
class TAtomicFileSet {
public:
    // A new member, written by the caller and then prepared (TAtomicFile::Prepare); throws as
    // TAtomicFile does. The reference stays valid while the set lives.
    TAtomicFile& Add(const std::string& path);
    // Prepares what is not yet and puts every file in place, in the order added.
    void Commit();

private:
    std::vector<std::unique_ptr<TAtomicFile>> files_;
};

// Writes `bytes` to `path` through a TAtomicFile.
void AtomicWriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Lets `write` fill the temporary (through the object), then commits.
void AtomicWriteFile(const std::string& path, const std::function<void(TAtomicFile&)>& write);

// The name of the folder that holds `path` ("." for a bare name).
std::string FolderOf(const std::string& path);
