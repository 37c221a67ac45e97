// Shared set-up for the tests: engine state reset, a silent headless display, temporary files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Allocates the tables once, then sets the engine defaults and empties the store.
void ResetEngineForTest();

// Selects a headless backend with no script and opens the display (once); clears the keyboard.
void OpenHeadlessDisplayForTest();

// A fresh empty directory for this test; removed at the end of the test program.
std::string TempDirForTest();

// Writes bytes to a file; returns the path.
std::string WriteFileForTest(const std::string& path, const std::string& bytes);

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
