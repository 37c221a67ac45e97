// The tests' own helpers that need no part of the engine: temporary files, PNG files.
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>


namespace {
// The path stays empty until TempDirForTest first asks for a directory, so a run that never does
// has nothing to remove.
struct TempRoot {
    std::string path;
    pid_t owner = 0;
    // Only the process that made the root removes it: death-test children end through exit() too.
    ~TempRoot() {
        if (!path.empty() && owner == getpid()) {
            // With an error code a failed removal is ignored; an exception leaving a destructor
            // would end the program.
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
} tempRoot;
int tempCounter = 0;
}  // namespace

std::string TempDirForTest() {
    if (tempRoot.path.empty()) {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
        char pattern[] = "/tmp/velaro-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        tempRoot.path = made;
        tempRoot.owner = getpid();
    }
    // The counter rises before use: the first directory is t1, the next t2, all under the one
    // root.
    const std::string dir = tempRoot.path + "/t" + std::to_string(++tempCounter);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string WriteFileForTest(const std::string& path, const std::string& bytes) {
    // The stream is closed when the function returns, so the caller can open the file straight
    // away.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

std::string ReadFileForTest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FileExistsForTest(const std::string& path) {
    std::error_code error;
    // With the error code, a path that cannot be examined counts as absent instead of throwing.
    return std::filesystem::exists(path, error);
}

bool ReadIndexedPng(const std::string& path, IndexedPng& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a failure in the reading below by jumping back here, where setjmp then
    // returns nonzero. The contents of out count only when the function returns true, since a late
    // failure leaves it partly filled.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.colourType = png_get_color_type(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    out.palette.clear();
    // An image without a palette leaves the list empty. The entries belong to libpng and are freed
    // with its structures, so they are copied.
    if (png_get_PLTE(png, info, &palette, &entries)) {
        for (int i = 0; i < entries; ++i) {
            out.palette.push_back(palette[i].red);
            out.palette.push_back(palette[i].green);
            out.palette.push_back(palette[i].blue);
        }
    }
    // One byte per pixel is the row size of an 8-bit indexed image. No conversion is requested, so
    // indices arrive as stored; at width 320, row 2 starts at byte 640.
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) png_read_row(png, out.pixels.data() + static_cast<size_t>(y) * out.width, nullptr);
    // Reading on to the end makes damage after the last row count as a failure too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}
