// Opening beneath a folder's descriptor: openat2 where the kernel has it, a walk of openat without.
#include "system/read_beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

struct Beneath {
    int folderFd = -1;
    std::string folder;  // the name's text before the path beneath ("" or ending in '/')
    int modelFd = -1;
    std::string model;
};
Beneath Root;

// Without openat2: part by part, each folder opened with O_PATH | O_NOFOLLOW from the last, no link
// followed, ".." going back to the folder before (never above the first).
int WalkBeneath(const std::string& path, int flags) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t slash = path.find('/', at);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        const std::string part = path.substr(at, end - at);
        if (!part.empty() && part != ".") {
            if (part != "..") {
                parts.push_back(part);
            } else if (parts.empty()) {
                errno = EXDEV;
                return -1;
            } else {
                parts.pop_back();
            }
        }
        at = end + 1;
    }
    if (parts.empty()) {
        errno = EISDIR;
        return -1;
    }
    int dir = Root.folderFd;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(dir, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        if (dir != Root.folderFd) ::close(dir);
        if (next < 0) {
            // A link where a folder should be leads who knows where: outside, as far as we know.
            errno = error == ENOTDIR || error == ELOOP ? EXDEV : error;
            return -1;
        }
        dir = next;
    }
    const int fd = ::openat(dir, parts.back().c_str(), flags | O_NOFOLLOW);
    const int error = errno;
    if (dir != Root.folderFd) ::close(dir);
    errno = fd < 0 && error == ELOOP ? EXDEV : error;
    return fd;
}

}  // namespace

void ReadBeneath(int folderFd, const std::string& folder, int modelFd, const std::string& model) {
    Root = Beneath{folderFd, folder, modelFd, model};
}

bool ReadingBeneath() { return Root.folderFd >= 0; }

int ModelDescriptor(const std::string& name) { return Root.modelFd >= 0 && name == Root.model ? Root.modelFd : -1; }

int OpenBeneath(const std::string& name, int flags) {
    // Beneath the folder's text: "folder/" then a relative path (a name joined as "folder//x"
    // is the same file); a name that begins with '/' is beneath only a folder written so.
    if (name.compare(0, Root.folder.size(), Root.folder) != 0 || (Root.folder.empty() && name[0] == '/')) {
        errno = EXDEV;
        return -1;
    }
    const size_t from = name.find_first_not_of('/', Root.folder.size());
    if (from == std::string::npos) {
        errno = EISDIR;
        return -1;
    }
    const std::string path = name.substr(from);
    open_how how = {};
    how.flags = static_cast<unsigned long long>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, Root.folderFd, path.c_str(), &how, sizeof how);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(fd);
    return WalkBeneath(path, flags);
}
