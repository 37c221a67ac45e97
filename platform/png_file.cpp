// Writes 8-bit indexed PNG pictures: the visible frame, or any image, with the palette in force.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/png_file.h"
#include "platform/video.h"

namespace {

// Writes the image to an open stream; false when libpng reports an error.
bool WritePng(std::FILE* out, int width, int height, const uint8_t* pixels, const uint8_t* levels) {
    // With no handlers given, libpng uses its own: an error prints a message and jumps to the
    // setjmp point below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 at first; an error in a later libpng call comes back here with a nonzero value.
    // The stream stays open for the caller to close.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    // Three levels per entry, red first: entry 5 comes from levels[15] to levels[17], so levels
    // must hold 768 bytes.
    for (int i = 0; i < 256; ++i) {
        palette[i].red = ExpandDacLevel(levels[3 * i]);
        palette[i].green = ExpandDacLevel(levels[3 * i + 1]);
        palette[i].blue = ExpandDacLevel(levels[3 * i + 2]);
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    // Rows lie end to end without padding: at width 320, row 2 starts at byte 640.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// An existing file is emptied by the open, and a failure after that leaves a partial file, which
// the caller has to remove.
bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* levels, std::string& reason) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    const bool written = WritePng(out, width, height, pixels, levels);
    // Closing writes out what is still buffered, so a full disk may show only here; it is done
    // even when WritePng failed.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        reason = "write error";
        return false;
    }
    return true;
}

// The frame is already one palette index per pixel, row after row, so it goes out without
// conversion.
bool SaveVisibleFramePng(const std::string& path, std::string& reason) {
    return WriteIndexedPng(path, ScreenWidth, ScreenHeight, VisibleFrame(), DacLevels(), reason);
}
