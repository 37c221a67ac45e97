// Temporary file beside the target, flushed to the disk, then renamed: a reader of the target's name
// sees the old file or the complete new one, never a part.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::string Reason(int error) { return std::strerror(error); }

// The folder part of path with its slash ("" for the current folder) and the name after it.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::atomic<unsigned> counter{0};

}  // namespace

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Begin(const std::string& path, std::string& reason) {
    Abandon();
    if (path.empty() || path.back() == '/') {
        reason = Reason(EISDIR);
        return false;
    }
    target_ = path;
    std::string folder, name;
    SplitPath(path, folder, name);
    // A hidden name of the target's folder, short enough for any name the target may have.
    const std::string stem = "." + name.substr(0, 180) + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder + stem + std::to_string(counter++) + ".tmp";
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ >= 0) {
            finished_ = false;
            return true;
        }
        if (errno != EEXIST) break;
    }
    reason = Reason(errno);
    temporary_.clear();
    return false;
}

bool AtomicFile::Write(const void* data, std::size_t size, std::string& reason) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd_, p, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            reason = Reason(errno);
            return false;
        }
        p += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool AtomicFile::Finish(std::string& reason) {
    // The data reaches the disk before the name does, so that no crash can leave a named empty file.
    const bool synced = ::fdatasync(fd_) == 0 || errno == EINVAL;  // EINVAL: a file system without it
    const int syncError = errno;
    const bool closed = ::close(fd_) == 0;
    const int closeError = errno;
    fd_ = -1;
    if (!synced || !closed) {
        reason = Reason(!synced ? syncError : closeError);
        Abandon();
        return false;
    }
    return true;
}

bool AtomicFile::Commit(std::string& reason) {
    if (!Finish(reason)) return false;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        reason = Reason(errno);
        Abandon();
        return false;
    }
    finished_ = true;
    return true;
}

bool AtomicFile::CommitAsNew(const std::string& name, bool& taken, std::string& reason) {
    taken = false;
    if (fd_ >= 0 && !Finish(reason)) return false;
    // The name is taken only if no file has it; a link put in its place is never followed.
#ifdef __EMSCRIPTEN__
    // The browser's file system lives in this page alone: nothing else can make the name between
    // the look and the rename, and it has neither renameat2 nor links.
    struct stat existing;
    if (::lstat(name.c_str(), &existing) == 0) {
        errno = EEXIST;
    } else if (::rename(temporary_.c_str(), name.c_str()) == 0) {
        finished_ = true;
        return true;
    }
#else
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
        finished_ = true;
        return true;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system that cannot rename without replacing: a second link, which never replaces.
        if (::link(temporary_.c_str(), name.c_str()) == 0) {
            Abandon();
            finished_ = true;
            return true;
        }
    }
#endif
    taken = errno == EEXIST;
    reason = Reason(errno);
    return false;  // the temporary file stays for another name; Abandon or the destructor removes it
}

void AtomicFile::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!finished_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}
