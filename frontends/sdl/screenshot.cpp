// Numbered screenshots of the visible frame, never replacing a file.
#include "frontends/sdl/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "system/atomic_file.h"
#include "machine/console.h"
#include "machine/picture_layout.h"
#include "machine/picture_scale.h"
#include "machine/frame_png.h"
#include "system/png_file.h"
#include "machine/utf8_text.h"

namespace {
constexpr int MaxScreenshots = 9999;

// The full path says where the picture went, whatever directory the program was started in.
std::string FullPath(const char* name) {
    std::error_code error;
    const std::string path = std::filesystem::absolute(name, error).string();
    return error ? name : path;
}
}  // namespace

std::string SaveNumberedScreenshot(int scale) {
    uint8_t levels[256 * 3];
    IndexedImage image = VisibleFrameImage(levels);
    std::vector<uint8_t> scaled;
    if (scale > 0) {
        image.width = scale * 320;
        image.height = scale * PictureUnitHeight();
        scaled = ScaleFrame(image.pixels, image.width, image.height);
        image.pixels = scaled.data();
    }
    // The picture is written whole into a temporary file of its own (created exclusively, written
    // through that descriptor), then takes the first free name; a name that some file (or link) has
    // is never written through or replaced.
    AtomicFile file;
    std::string reason;
    if (!file.Begin("velaro-0000.png", reason) || !WriteIndexedPngData(file, image, reason)) {
        ConsoleWriteError("Cannot save the picture in " + FullPath(".") + ": " + reason);
        return "";
    }
    char name[32];
    for (int number = 1; number <= MaxScreenshots; ++number) {
        std::snprintf(name, sizeof name, "velaro-%04d.png", number);
        bool taken = false;
        if (file.CommitAsNew(name, taken, reason)) {
            ConsoleFlush();
            const std::string said = "Saved the picture as " + FullPath(name);
            std::fprintf(stdout, "%s\n", TerminalSafeUtf8(said).c_str());
            std::fflush(stdout);
            return said;
        }
        if (!taken) {
            ConsoleWriteError("Cannot save the picture as " + FullPath(name) + ": " + reason);
            return "";
        }
    }
    ConsoleWriteError("Cannot save the picture in " + FullPath(".") + ": no free name left");
    return "";
}
