// Opening the model once, with its folder.
#include "system/model_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Where the descriptor leads, as /proc tells it; "" for a file removed since or a path without a
// leading slash (no /proc).
std::string OpenedPath(int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target);
    // readlink adds no terminating zero and cuts a long path silently, so a result that fills all
    // 4096 bytes is refused as possibly cut: 4095 is the longest accepted.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target) || target[0] != '/') return "";
    const std::string path(target, static_cast<size_t>(n));
    const std::string removed = " (deleted)";
    // The system marks a removed file by this ending; a live file whose own name ends so gives ""
    // too.
    if (path.size() > removed.size() && path.compare(path.size() - removed.size(), removed.size(), removed) == 0)
        return "";
    return path;
}

}  // namespace

bool OpenModelFile(const std::string& name, ModelFile& model) {
    CloseModelFile(model);
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const size_t slash = name.find_last_of('/');
    model.folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the type is then checked
    // on the descriptor itself, not by name.
    model.fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    if (model.fd < 0 || ::fstat(model.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        // errno is saved before CloseModelFile, whose close calls may change it.
        model.error = model.fd < 0 ? errno : 0;
        CloseModelFile(model);
        return false;
    }
    const int flags = ::fcntl(model.fd, F_GETFL);
    if (flags >= 0) ::fcntl(model.fd, F_SETFL, flags & ~O_NONBLOCK);
    model.bytes = static_cast<std::uint64_t>(st.st_size);
    // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
    // bytes, so a size of 1000000 gives 4096 and a size of 100 gives 100.
    model.stored = StoredBytes(model.bytes, static_cast<std::uint64_t>(st.st_blocks) * 512);
    model.path = OpenedPath(model.fd);
    model.folderFd = ::open(model.folder.empty() ? "." : model.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (model.folderFd < 0) {
        model.error = errno;
        CloseModelFile(model);
        return false;
    }
    return true;
}

// Can be called repeatedly, since the descriptors return to -1; error is left alone, so a failed
// open can still be explained.
void CloseModelFile(ModelFile& model) {
    model.path.clear();
    if (model.fd >= 0) ::close(model.fd);
    if (model.folderFd >= 0) ::close(model.folderFd);
    model.fd = model.folderFd = -1;
}
