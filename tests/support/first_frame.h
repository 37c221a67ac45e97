// The first frame of a program on the box scene, run through the script player and read back from
// its PNG, and the same frame worked out independently with the test's own transcriptions.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mesh/geometry.h"
#include "mesh/store.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_reset.h"
#include "tests/support/reference_render.h"
#include "tests/support/test_support.h"

// The mouse stands here while the frame is saved; the view loop may draw its cross around it, so the
// pixels within 4 of it are left out of the comparisons.
constexpr int MouseColumn = 160, MouseRow = 100;

inline bool NearMouse(int x, int y) { return std::abs(x - MouseColumn) <= 4 && std::abs(y - MouseRow) <= 4; }

// Runs the program with empty standard input (the box scene) and a script that moves the mouse and
// saves the screen; the picture read back goes into png.
inline void RunFirstFrame(const std::string& exe, IndexedPng& png) {
    const std::string dir = TempDirForTest();
    const std::string picture = dir + "/first.png";
    const std::string script = WriteFileForTest(
        dir + "/script", "mouse " + std::to_string(MouseColumn) + " " + std::to_string(MouseRow) + "\nsave " + picture + "\n");
    const RunResult run = RunProgram(exe, {"--script", script}, "");
    ASSERT_EQ(0, run.exitCode) << run.err;
    ASSERT_TRUE(ReadIndexedPng(picture, png));
    ASSERT_EQ(320, png.width);
    ASSERT_EQ(200, png.height);
    ASSERT_EQ(3, png.colourType);  // palette
    ASSERT_EQ(8, png.bitDepth);
    ASSERT_EQ(768u, png.palette.size());
}

// The box scene as the start-up builds it: five boxes, centred, the light marker (two vertices at the
// origin and the face A, B, B), and the shades for the light (40, 40, 40) with top shade `top`.
inline void BuildReferenceBoxScene(int top) {
    ResetEngineForTest();
    AddBox(-10, -10, -10, 10, 10, 10, 20);
    AddBox(-20, -20, -10, -15, -15, 10, 10);
    AddBox(15, -15, 10, 20, -20, -10, 30);
    AddBox(-20, 20, -10, -15, 15, 10, 90);
    AddBox(15, 15, 10, 20, 20, -10, 60);
    float x = 0, y = 0, z = 0;
    GravityCenter(x, y, z);
    TranslateMesh(x, y, z);
    LightMarkerVertexA = AddVertex(0, 0, 0);
    LightMarkerVertexB = AddVertex(0, 0, 0);
    AddFace(static_cast<uint16_t>(LightMarkerVertexA), static_cast<uint16_t>(LightMarkerVertexB),
            static_cast<uint16_t>(LightMarkerVertexB), 255);
    LightMarkerFace = FaceCount;
    ReferenceShade(40, 40, 40, top);
}

// A palette entry of the PNG, as the three 8-bit levels that the 6-bit DAC levels become.
inline std::vector<int> PngEntry(const IndexedPng& png, int i) {
    return {png.palette[3 * i], png.palette[3 * i + 1], png.palette[3 * i + 2]};
}

// A 6-bit level as 8 bits: (v << 2) | (v >> 4).
inline int Wide(int v) { return (v << 2) | (v >> 4); }
