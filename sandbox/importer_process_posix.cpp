// The importer's program, found beside the viewer (its own start: importer_start_posix.cpp, apart,
// so that the viewer does not link the confinement's library).
#include "sandbox/importer_process.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Executable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string ImporterProgram(bool direct) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    const std::string exe(self, static_cast<size_t>(n));
    const std::string dir = exe.substr(0, exe.find_last_of('/') + 1);
    const std::string program = direct ? "velaro-import-direct" : "velaro-import";
    for (const char* place : {"lib/velaro/", "../lib/velaro/"})
        if (Executable(dir + place + program)) return dir + place + program;
    return "";
}
