// Numbered screenshots of the visible frame, never replacing a file.
#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/png_file.h"

namespace {
constexpr int MaxScreenshots = 9999;
}  // namespace

void SaveNumberedScreenshot() {
    char name[32];
    int fd = -1;
    for (int number = 1; number <= MaxScreenshots && fd < 0; ++number) {
        std::snprintf(name, sizeof name, "velaro-%04d.png", number);
        fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const std::string why = errno == EEXIST ? "no free name left" : std::strerror(errno);
        std::fprintf(stderr, "Cannot save the picture: %s\n", why.c_str());
        return;
    }
    ::close(fd);
    // The full path says where the picture went, whatever directory the program was started in.
    std::error_code error;
    std::string path = std::filesystem::absolute(name, error).string();
    if (error) path = name;
    // The name is ours now; the picture is written into the empty file.
    std::string reason;
    if (!SaveVisibleFramePng(name, reason)) {
        ::unlink(name);
        std::fprintf(stderr, "Cannot save the picture as %s: %s\n", path.c_str(), reason.c_str());
        return;
    }
    std::fprintf(stdout, "Saved the picture as %s\n", path.c_str());
    std::fflush(stdout);
}
