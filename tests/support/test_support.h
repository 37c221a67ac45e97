// The tests' own helpers that need no part of the engine: temporary files, child processes, PNG files.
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

// Result of running a program to its end.
struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs a program with arguments, standard input from the given bytes, in directory cwd ("" = current).
RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd = "");

// An indexed PNG read back: pixel indices and the palette (8-bit levels, 3 per entry).
struct IndexedPng {
    int width = 0, height = 0, colourType = -1, bitDepth = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;
};
bool ReadIndexedPng(const std::string& path, IndexedPng& png);
