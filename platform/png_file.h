// The visible frame as a PNG file.
#pragma once

#include <string>

// Writes the visible frame as an 8-bit indexed PNG (colour type 3, all 256 palette entries).
// Returns false with a reason when the file cannot be written.
bool SaveVisibleFramePng(const std::string& path, std::string& reason);
