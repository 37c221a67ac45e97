// Indexed and RGBA pictures as PNG files, written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/atomic_file.h"

// An 8-bit indexed picture: width x height palette indices, row by row from the top, and the palette
// as 8-bit red, green, blue levels.
struct IndexedImage {
    int width = 0, height = 0;
    const uint8_t* pixels = nullptr;
    const uint8_t* palette = nullptr;  // 3 x paletteEntries bytes
    int paletteEntries = 256;
};

// Writes the picture as an 8-bit indexed PNG (colour type 3) into a temporary file beside path and
// renames it over path when complete. False with the reason (the system's error text, such as
// "No space left on device") when it cannot be written; path is then as it was.
// With FileSync::Later the bytes reach the disk at the batch's SyncFilesBeside instead.
bool SaveIndexedPng(const std::string& path, const IndexedImage& image, std::string& reason,
                    FileSync sync = FileSync::Now);

// A picture of red, green, blue and alpha bytes (straight alpha), row by row from the top.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // 4 x width x height
};

// Writes the picture as an 8-bit RGBA PNG, whole or not at all, as SaveIndexedPng does.
bool SaveRgbaPng(const std::string& path, const RgbaImage& image, std::string& reason);

// Writes the picture as PNG data into an atomic file that has begun. False with the reason.
bool WriteIndexedPngData(AtomicFile& file, const IndexedImage& image, std::string& reason);
