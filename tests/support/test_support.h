// The tests' own helpers that need no part of the engine: temporary files, PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh empty directory for this test; removed at the end of the test program.
std::string TempDirForTest();

// Writes bytes to a file; returns the path.
std::string WriteFileForTest(const std::string& path, const std::string& bytes);
// The bytes of a file ("" when it cannot be read).
std::string ReadFileForTest(const std::string& path);
// True when something exists at the path.
bool FileExistsForTest(const std::string& path);

// An indexed PNG read back: pixel indices and the palette (8-bit levels, 3 per entry).
struct IndexedPng {
    int width = 0, height = 0, colourType = -1, bitDepth = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;
};
bool ReadIndexedPng(const std::string& path, IndexedPng& png);
