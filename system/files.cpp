// Files: only regular files count, and they are opened for reading only.
#include "system/files.h"

#include "system/model_file.h"
#include "system/read_beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

struct InputFile {
    int fd;
    int readError;      // errno of a failed read; 0 while every read succeeded
    uint64_t position;  // where the next read of a shared descriptor starts
    bool shared;        // the model's descriptor, handed to this process: never closed here
};

namespace {

constexpr int ReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Opens name for reading: by name, or beneath the folder in the importer's process (the model
// itself as its descriptor, shared set). -1 with errno on failure.
int OpenByName(const std::string& name, bool& shared) {
    shared = false;
    if (!ReadingBeneath()) return ::open(name.c_str(), ReadFlags);
    const int model = ModelDescriptor(name);
    if (model >= 0) {
        shared = true;
        return model;
    }
    return OpenBeneath(name, ReadFlags);
}

void Release(int fd, bool shared) {
    if (!shared) ::close(fd);
}

// Opens a regular file for reading without blocking on FIFOs; -1 on failure.
int OpenRegular(const std::string& name, bool& shared) {
    if (name.empty() || name.find('\0') != std::string::npos) return -1;
    const int fd = OpenByName(name, shared);
    if (fd < 0) return -1;
    if (shared) return fd;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Regular files read the same with or without O_NONBLOCK; clear it anyway.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace

bool RegularFileReadable(const std::string& name) {
    bool shared = false;
    const int fd = OpenRegular(name, shared);
    if (fd < 0) return false;
    Release(fd, shared);
    return true;
}

bool RegularFileSize(const std::string& name, std::uint32_t& size) {
    bool shared = false;
    const int fd = OpenRegular(name, shared);
    if (fd < 0) return false;
    struct stat st;
    const bool measured = ::fstat(fd, &st) == 0;
    const bool closed = shared || ::close(fd) == 0;
    if (!measured || !closed) return false;
    size = static_cast<std::uint32_t>(static_cast<unsigned long long>(st.st_size));  // 32-bit, as recorded
    return true;
}

bool RegularFileBytes(const std::string& name, std::uint64_t& size) {
    bool shared = false;
    const int fd = OpenRegular(name, shared);
    if (fd < 0) return false;
    struct stat st;
    const bool measured = ::fstat(fd, &st) == 0 && st.st_size >= 0;
    const bool closed = shared || ::close(fd) == 0;
    if (!measured || !closed) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

std::string ResolvedPath(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return "";
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (resolved == nullptr) return "";
    std::string path = resolved;
    std::free(resolved);
    return path;
}

InputFile* OpenInputFile(const std::string& name) {
    bool shared = false;
    const int fd = OpenRegular(name, shared);
    if (fd < 0) return nullptr;
    return new InputFile{fd, 0, 0, shared};
}

std::size_t ReadInputFile(InputFile* file, void* buffer, std::size_t n) {
    for (;;) {
        // The model's descriptor is shared by every opening of it: each reads at its own position.
        const ssize_t got = file->shared ? ::pread(file->fd, buffer, n, static_cast<off_t>(file->position))
                                         : ::read(file->fd, buffer, n);
        if (got >= 0) {
            file->position += static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            file->readError = errno;
            return 0;
        }
    }
}

bool SeekInputFile(InputFile* file, std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
    file->position = offset;
    return file->shared || ::lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::uint64_t InputFileSize(const InputFile* file) {
    struct stat st;
    if (::fstat(file->fd, &st) != 0 || st.st_size < 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t InputFileStoredBytes(const InputFile* file) {
    struct stat st;
    if (::fstat(file->fd, &st) != 0 || st.st_size < 0 || st.st_blocks < 0) return 0;
    return StoredBytes(static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_blocks) * 512);
}

bool InputFileFailed(const InputFile* file, std::string* reason) {
    if (file->readError == 0) return false;
    if (reason != nullptr) *reason = std::strerror(file->readError);
    return true;
}

OpenProblem FindOpenProblem(const std::string& name, std::string& reason) {
    reason.clear();
    if (name.empty()) return OpenProblem::NoSuchFile;
    if (name.find('\0') != std::string::npos) return OpenProblem::NoSuchFile;  // no file can have this name
    bool shared = false;
    const int fd = OpenByName(name, shared);
    if (fd < 0) {
        const int error = errno;
        switch (error) {
            case EXDEV:  // only beneath the model's folder, and this name leads out of it
                return OpenProblem::Outside;
            case ENOENT:
            case ENOTDIR:
                return OpenProblem::NoSuchFile;
            case ELOOP:
                return OpenProblem::LinkLoop;
            case EACCES:
            case EPERM:
                return OpenProblem::PermissionDenied;
            case EISDIR:
                return OpenProblem::Directory;
            case ENAMETOOLONG:
                return OpenProblem::NameTooLong;
            case ENXIO:  // a socket or a FIFO without a writer: not a file to read
            case ENODEV:
                return OpenProblem::NotRegular;
            default:
                reason = std::strerror(error);
                return OpenProblem::Other;
        }
    }
    struct stat st;
    OpenProblem problem = OpenProblem::None;
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        problem = OpenProblem::Other;
    } else if (S_ISDIR(st.st_mode)) {
        problem = OpenProblem::Directory;
    } else if (!S_ISREG(st.st_mode)) {
        problem = OpenProblem::NotRegular;
    }
    Release(fd, shared);
    return problem;
}

std::string OpenProblemText(OpenProblem problem, const std::string& reason) {
    switch (problem) {
        case OpenProblem::None: return "can be opened";
        case OpenProblem::NoSuchFile: return "no such file";
        case OpenProblem::PermissionDenied: return "permission denied";
        case OpenProblem::Directory: return "a directory";
        case OpenProblem::NotRegular: return "not a regular file";
        case OpenProblem::NameTooLong: return "name too long";
        case OpenProblem::LinkLoop: return "a loop of symbolic links";
        case OpenProblem::Outside: return "outside the model's folder";
        case OpenProblem::Other: break;
    }
    return reason;
}

void CloseInputFile(InputFile* file) {
    if (file == nullptr) return;
    Release(file->fd, file->shared);
    delete file;
}
