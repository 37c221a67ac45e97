// The importer's program: found beside the viewer; at its start, its descriptors adopted and the
// process confined.
#include "sandbox/importer_process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "sandbox/confinement.h"
#include "sandbox/message_pipe.h"
#include "system/read_beneath.h"

namespace {

bool Executable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string ImporterProgram() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    const std::string exe(self, static_cast<size_t>(n));
    const std::string dir = exe.substr(0, exe.find_last_of('/') + 1);
    for (const char* place : {"lib/velaro/velaro-import", "../lib/velaro/velaro-import"})
        if (Executable(dir + place)) return dir + place;
    return "";
}

bool StartImporter(const std::string& model, const std::string& folder, SendToParent& send, std::string& reason) {
    int pipeFd = ImporterPipe;
    const int fd = pipeFd;
    send = [fd](ImportMessage kind, const std::string& bytes) {
        if (!SendMessage(fd, kind, bytes)) ::_exit(1);
    };
    ReadFolder rules;
    rules.modelFd = ImporterModel;
    rules.folderFd = ImporterFolder;
    if (!ConfineToReading(pipeFd, reason, rules)) {
        send(ImportMessage::ConfineFailed, reason.substr(0, MaxOtherMessage));
        return false;
    }
    ReadBeneath(ImporterFolder, folder, ImporterModel, model);
    return true;
}
