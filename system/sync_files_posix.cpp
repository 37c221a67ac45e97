// One syncfs for a batch of files: the data and the names of every file of that file system.
#include "system/sync_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool SyncFilesBeside(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const bool synced = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced) reason = std::strerror(error);
    return synced;
}
