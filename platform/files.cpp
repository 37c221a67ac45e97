// Files: only regular files count, and they are opened for reading only.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

struct InputFile {
    int fd;
};

namespace {

// Opens a regular file for reading without blocking on FIFOs; -1 on failure.
int OpenRegular(const std::string& name) {
    // c_str() would end at an embedded NUL, so "a\0b" would open the file "a" instead.
    if (name.empty() || name.find('\0') != std::string::npos) return -1;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before its type could
    // be checked.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    // The type is taken from the descriptor, not the name, so the file checked is the file opened
    // even if the name is replaced meanwhile.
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
    const int fd = OpenRegular(name);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool RegularFileSize(const std::string& name, std::uint32_t& size) {
    const int fd = OpenRegular(name);
    if (fd < 0) return false;
    struct stat st;
    const bool measured = ::fstat(fd, &st) == 0;
    const bool closed = ::close(fd) == 0;
    if (!measured || !closed) return false;
    // Sizes wrap modulo 2^32: a file of 5368709120 bytes (5 GiB) gives 1073741824.
    // RegularFileBytes keeps the full value.
    size = static_cast<std::uint32_t>(static_cast<unsigned long long>(st.st_size));  // 32-bit, as recorded
    return true;
}

InputFile* OpenInputFile(const std::string& name) {
    const int fd = OpenRegular(name);
    if (fd < 0) return nullptr;
    return new InputFile{fd};
}

std::size_t ReadInputFile(InputFile* file, void* buffer, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(file->fd, buffer, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
}

void CloseInputFile(InputFile* file) {
    // Lets a caller pass on the nullptr of a failed OpenInputFile.
    if (file == nullptr) return;
    ::close(file->fd);
    delete file;
}
