// The reader of 3D Studio ASCII mesh files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Asked between blocks of the file (given the bytes the file occupies on the disk): true ends the
// reading there, as the end of the file would (a time limit, Escape or the window's close button).
using AsciiReadStop = std::function<bool(std::uint64_t storedBytes)>;

// Appends the file's objects to the store, scaled, every face with the colour byte, and writes its
// progress to the console. The file must have passed FileExists. False when `stop` ended the
// reading early (the console then ends after the percentage, with no "Ready.").
bool LoadAsciiMesh(const std::string& name, float scaleX, float scaleY, float scaleZ, uint8_t colour,
                   const AsciiReadStop& stop = nullptr);

// What the last LoadAsciiMesh could not keep: vertex and face lines past the tables' capacity, and
// face lines dropped for naming a vertex outside their object as read so far; and how many lines
// were of the three forms it reads (a file with none is no mesh file at all).
struct AsciiMeshDrops {
    long long vertices = 0, faces = 0, outside = 0;
    long long keywordLines = 0;
};
extern AsciiMeshDrops LastAsciiMeshDrops;
