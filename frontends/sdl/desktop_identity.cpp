// The window's icon from the program's icon file (its name for X11 tools: desktop_name_*.cpp).
#include "frontends/sdl/desktop_identity.h"
#include "frontends/sdl/sdl_calls.h"

#include <png.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// The folder of the running program.
std::string ProgramFolder() {
    char path[4096];
    // readlink adds no terminating zero, so one byte of the buffer is kept back and path[n] stays
    // inside it.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    std::string text(path);
    const size_t slash = text.find_last_of('/');
    // "/usr/bin/play" gives "/usr/bin"; a program directly in the root gives "", which the caller
    // takes as failure.
    return slash == std::string::npos ? "" : text.substr(0, slash);
}

// An RGBA picture of a PNG file; false when it cannot be read.
bool ReadRgbaPng(const std::string& path, std::vector<unsigned char>& pixels, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the header is read, which fills in the file's own format: libpng then converts to
    // four bytes a pixel, and PNG_IMAGE_SIZE counts on it.
    image.format = PNG_FORMAT_RGBA;
    // Checked before the buffer is sized from the header's numbers, so it takes at most 1024 *
    // 1024 * 4 bytes.
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        png_image_free(&image);
        return false;
    }
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace

bool SetWindowIconFromFile(SDL_Window* window, const std::string& programName) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) return false;
    const std::string file = "64x64/apps/" + programName + ".png";
    for (const std::string& path : {folder + "/../share/icons/hicolor/" + file, folder + "/icons/" + programName + "/" + file}) {
        std::vector<unsigned char> pixels;
        int width = 0, height = 0;
        if (!ReadRgbaPng(path, pixels, width, height)) continue;
        // The surface borrows the pixels instead of copying them, so the vector has to outlive it.
        // A row of a 64-pixel icon is 256 bytes.
        SDL_Surface* surface = sdl.CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                                 SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) return false;
        sdl.SetWindowIcon(window, surface);
        // SDL keeps its own copy of the icon, so the surface can go at once.
        sdl.FreeSurface(surface);
        return true;
    }
    return false;
}
