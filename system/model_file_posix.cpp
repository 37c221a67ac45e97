// Opening the model once, with its folder.
#include "system/model_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool OpenModelFile(const std::string& name, ModelFile& model) {
    CloseModelFile(model);
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const size_t slash = name.find_last_of('/');
    model.folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    model.fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    if (model.fd < 0 || ::fstat(model.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        model.error = model.fd < 0 ? errno : 0;
        CloseModelFile(model);
        return false;
    }
    const int flags = ::fcntl(model.fd, F_GETFL);
    if (flags >= 0) ::fcntl(model.fd, F_SETFL, flags & ~O_NONBLOCK);
    model.bytes = static_cast<std::uint64_t>(st.st_size);
    model.stored = StoredBytes(model.bytes, static_cast<std::uint64_t>(st.st_blocks) * 512);
    model.folderFd = ::open(model.folder.empty() ? "." : model.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (model.folderFd < 0) {
        model.error = errno;
        CloseModelFile(model);
        return false;
    }
    return true;
}

void CloseModelFile(ModelFile& model) {
    if (model.fd >= 0) ::close(model.fd);
    if (model.folderFd >= 0) ::close(model.folderFd);
    model.fd = model.folderFd = -1;
}
