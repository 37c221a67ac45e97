// The model in the browser: the page's own copy and its folder, whose files the importer's worker
// is given (sandbox/isolated_web.cpp).
#include "system/model_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenModelFile(const std::string& name, ModelFile& model) {
    CloseModelFile(model);
    model.error = 0;
    const size_t slash = name.find_last_of('/');
    model.folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    model.fd = ::open(name.c_str(), O_RDONLY);
    struct stat st;
    if (model.fd < 0 || ::fstat(model.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        model.error = model.fd < 0 ? errno : 0;
        CloseModelFile(model);
        return false;
    }
    model.folderFd = ::open(model.folder.empty() ? "." : model.folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (model.folderFd < 0) {
        model.error = errno;
        CloseModelFile(model);
        return false;
    }
    model.bytes = model.stored = static_cast<std::uint64_t>(st.st_size);
    // The page's files have no links: the name, made absolute, is the path.
    char folder[4096];
    if (!name.empty() && name[0] == '/')
        model.path = name;
    else if (::getcwd(folder, sizeof folder) != nullptr)
        model.path = std::string(folder) + (folder[1] != '\0' ? "/" : "") + name;
    return true;
}

void CloseModelFile(ModelFile& model) {
    model.path.clear();
    if (model.fd >= 0) ::close(model.fd);
    if (model.folderFd >= 0) ::close(model.folderFd);
    model.fd = model.folderFd = -1;
}
