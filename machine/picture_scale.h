// Saved pictures as the window shows the frame: N x (320 x 200), or N x (320 x 240) at 4:3, nearest neighbour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/atomic_file.h"

// The size pictures are saved at: 0 keeps the frame's own 320 x 200; N (1 to 16) gives N x (320 x 200)
// (N x (320 x 240) at 4:3, SetCrtAspect).
void SetSavedPictureScale(int scale);
int SavedPictureScale();

// The frame (320 x 200 palette indices) as an output of width x height shows it: the picture
// area (PictureRect) centred in it, each output pixel the frame pixel under its centre, black (index 0) outside.
std::vector<uint8_t> ScaleFrame(const uint8_t* frame, int width, int height);

// Writes the visible frame with the palette in force as an 8-bit indexed PNG at the saved picture size.
// With FileSync::Later its bytes reach the disk at the batch's SyncFilesBeside (system/sync_files.h).
bool SaveScaledPicture(const std::string& path, std::string& reason, FileSync sync = FileSync::Now);
