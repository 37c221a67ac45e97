// The reader of 3D Studio ASCII mesh files.
#pragma once

#include <cstdint>
#include <string>

// Appends the file's objects to the store, scaled, every face with the colour byte, and writes its
// progress to the console. The file must have passed FileExists.
void LoadAsciiMesh(const std::string& name, float scaleX, float scaleY, float scaleZ, uint8_t colour);

// What the last LoadAsciiMesh could not keep: vertex and face lines past the tables' capacity, and
// face lines dropped for naming a vertex outside their object as read so far; and how many lines
// were of the three forms it reads (a file with none is no mesh file at all).
struct AsciiMeshDrops {
    long long vertices = 0, faces = 0, outside = 0;
    long long keywordLines = 0;
};
extern AsciiMeshDrops LastAsciiMeshDrops;
