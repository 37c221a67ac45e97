// The visible frame and its palette as an indexed picture, and saved as a PNG file.
#pragma once

#include <cstdint>
#include <string>

#include "system/png_file.h"

// The visible frame as SaveIndexedPng writes it: 320 x 200 with all 256 entries of the palette in force.
bool SaveVisibleFramePng(const std::string& path, std::string& reason, FileSync sync = FileSync::Now);

// The visible frame as an image, its palette (the 256 entries in force as 8-bit levels) put into
// levels (768 bytes).
IndexedImage VisibleFrameImage(uint8_t* levels);
