// The visible frame as a PNG file.
#pragma once

#include <cstdint>
#include <string>

// Writes the visible frame as an 8-bit indexed PNG (colour type 3, all 256 palette entries).
// Returns false with a reason when the file cannot be written.
bool SaveVisibleFramePng(const std::string& path, std::string& reason);

// Writes width x height palette indices (row by row) as an 8-bit indexed PNG whose palette is the
// 256 entries of six-bit levels given. Returns false with a reason when the file cannot be written.
bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* levels, std::string& reason);
