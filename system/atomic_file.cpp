// Temporary file beside the target (unnamed with O_TMPFILE and given its name with linkat where the
// file system allows), flushed to the disk, then renamed: a reader of the target's name sees the old
// file or the complete new one, never a part. Devices and FIFOs are written through.
#include "system/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "system/rename_no_replace.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

// The folder part of path with its slash ("" for the current folder) and the name after it.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::atomic<unsigned> counter{0};

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Begin(const std::string& path, std::string& reason, FileSync sync) {
    Abandon();
    syncNow_ = sync == FileSync::Now;
    if (path.empty() || path.back() == '/') {
        reason = Reason(EISDIR);
        return false;
    }
    target_ = path;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            reason = Reason(EISDIR);
            return false;
        }
        // A device or a FIFO (or a link to one, such as /dev/stdout) takes the bytes as they come;
        // it is never replaced by a file. A FIFO without a reader is refused rather than waited on.
        fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) {
            reason = S_ISFIFO(st.st_mode) && errno == ENXIO ? "a FIFO that no process reads" : Reason(errno);
            return false;
        }
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
        through_ = true;
        finished_ = false;
        return true;
    }
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // A link is followed: the file it leads to is replaced, the link stays. A link that leads
        // nowhere is refused.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            reason = Reason(errno);
            return false;
        }
        target_ = resolved;
        std::free(resolved);
    }
    std::string name;
    SplitPath(target_, folder_, name);
    // No name at all while it is written, where the file system allows.
    fd_ = ::open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        // O_TMPFILE ignores the umask's effect on the later name: apply it as a created file would get it.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
        unnamed_ = true;
        finished_ = false;
        return true;
    }
    if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS) {
        reason = Reason(errno);
        return false;
    }
    // A hidden name of the target's folder, short enough for any name the target may have.
    const std::string stem = "." + name.substr(0, 180) + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder_ + stem + std::to_string(counter++) + ".tmp";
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

// Gives the unnamed file the name, never replacing a file; false with errno.
bool AtomicFile::Link(const std::string& name) {
    return ::linkat(AT_FDCWD, DescriptorPath(fd_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The unnamed file gets a hidden temporary name, for a rename over the target.
bool AtomicFile::NameTheUnnamed(std::string& reason) {
    std::string folder, name;
    SplitPath(target_, folder, name);
    const std::string stem = folder + "." + name.substr(0, 180) + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = stem + std::to_string(counter++) + ".tmp";
        if (Link(temporary_)) {
            unnamed_ = false;
            return true;
        }
        if (errno != EEXIST) break;
    }
    reason = Reason(errno);
    temporary_.clear();
    return false;
}

bool AtomicFile::Finish(std::string& reason) {
    // The data reaches the disk before the name does, so that no crash can leave a named empty file.
    const bool synced = !syncNow_ || ::fdatasync(fd_) == 0 || errno == EINVAL || (through_ && errno == EROFS);
    if (!synced) {
        reason = Reason(errno);
        Abandon();
        return false;
    }
    // An unnamed file keeps its descriptor until it is linked.
    if (unnamed_) return true;
    const bool closed = ::close(fd_) == 0;
    const int closeError = errno;
    fd_ = -1;
    if (!closed) {
        reason = Reason(closeError);
        Abandon();
        return false;
    }
    return true;
}

bool AtomicFile::Commit(std::string& reason) {
    if (!Finish(reason)) return false;
    if (through_) {
        finished_ = true;
        Abandon();
        return true;
    }
    if (unnamed_) {
        // Where no file has the name, the link alone gives it; else a hidden name and a rename.
        if (Link(target_)) {
            finished_ = true;
            Abandon();
            return true;
        }
        if (errno != EEXIST) {
            reason = Reason(errno);
            Abandon();
            return false;
        }
        if (!NameTheUnnamed(reason)) {
            Abandon();
            return false;
        }
        ::close(fd_);
        fd_ = -1;
    }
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
    if (fd_ >= 0 && !unnamed_ && !Finish(reason)) return false;
    if (unnamed_) {
        if (!Finish(reason)) return false;
        // A link never replaces: the name is taken only if no file has it.
        if (Link(name)) {
            finished_ = true;
            Abandon();
            return true;
        }
        taken = errno == EEXIST;
        reason = Reason(errno);
        return false;  // the unnamed file stays for another name
    }
    // The name is taken only if no file has it; a link put in its place is never followed.
    if (RenameNoReplace(temporary_, name)) {
        finished_ = true;
        return true;
    }
    taken = errno == EEXIST;
    reason = Reason(errno);
    return false;  // the temporary file stays for another name; Abandon or the destructor removes it
}

void AtomicFile::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!finished_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    unnamed_ = false;
    through_ = false;
}
