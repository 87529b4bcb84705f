// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/shared_file.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/textfile.h"

namespace {

// An update holds the lock for one read and one write of a small file, which
// under heavy disk load can take seconds (two fsyncs). A process stopped while
// it holds it (Ctrl+Z at the wrong moment) must not stall the others for good:
// after this long the update gives up and writes nothing, so that it loses
// nothing of the other's either (the history keeps its line for the next save).
constexpr auto LockPatience = std::chrono::seconds(10);
constexpr auto LockPoll = std::chrono::milliseconds(5);

// The lock of the folder a file is replaced in: every writer of the file takes
// it, whichever front end it is. Released when destroyed.
class FolderLock {
  public:
    explicit FolderLock(const std::string& file) {
        std::size_t slash = file.rfind('/');
        std::string dir = slash == std::string::npos ? "." : file.substr(0, slash + 1);
        fd_ = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return; // no folder: the write fails on its own
        const auto deadline = std::chrono::steady_clock::now() + LockPatience;
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            // A file system without locks (some network ones): nothing to wait for.
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            if (std::chrono::steady_clock::now() >= deadline) {
                timedOut_ = true;
                return;
            }
            std::this_thread::sleep_for(LockPoll);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_); // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Another process held the lock for longer than LockPatience.
    bool TimedOut() const { return timedOut_; }

  private:
    int fd_ = -1;
    bool timedOut_ = false;
};

} // namespace

SharedFile::SharedFile(const std::string& path, std::size_t maxBytes, ContentCheck readsAsOurs,
                       mode_t mode)
    : maxBytes_(maxBytes), mode_(mode) {
    OwnedPath owned = ResolveOwnedPath(path, maxBytes, readsAsOurs);
    path_ = std::move(owned.path);
    refusal_ = owned.refusal;
    if (refusal_ == FileRefusal::None && !path_.empty()) RemoveStaleTemporaries(path_);
}

bool SharedFile::ReadNow(std::string& bytes) {
    bytes.clear();
    if (refusal_ != FileRefusal::None) return false;
    APIRET rc = ReadFileBytes(path_, maxBytes_, bytes);
    if (rc == NO_ERROR || rc == ERROR_FILE_NOT_FOUND) return true;
    if (rc == ERROR_FILE_TOO_LARGE) {
        refusal_ = FileRefusal::TooLarge;
    } else {
        struct stat st;
        refusal_ = stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? FileRefusal::NotRegular
                                                                         : FileRefusal::Unreadable;
    }
    return false;
}

bool SharedFile::Read(std::string& bytes) {
    return ReadNow(bytes);
}

bool SharedFile::Update(const Merge& merge, BeforeRename beforeRename) {
    if (refusal_ != FileRefusal::None) return false;
    FolderLock lock(path_);
    if (lock.TimedOut()) return false;
    std::string current;
    if (!ReadNow(current)) return false;
    return WriteFileAtomically(path_, merge(current), mode_, beforeRename);
}
