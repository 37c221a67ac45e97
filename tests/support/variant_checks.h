// What every program's own parts must do, checked against the facts it declares
// (variants/<name>/facts.h) and the hooks it links.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "display/surface.h"
#include "mesh/store.h"
#include "tests/support/box_scene.h"
#include "tests/support/headless_display.h"
#include "tests/support/program_reset.h"
#include "tests/support/scan_reference.h"
#include "variants/variant.h"
#include "variants/variant_facts.h"
#include "view/shade.h"

// The program's own engine defaults and its ClearMesh, on top of the shared ones.
inline void ExpectDefaultsAndClearMesh(const VariantFacts& facts) {
    ResetProgramForTest();
    EyeStep = 9;
    EngineDefaults();
    EXPECT_EQ(9, EyeStep);  // the shared defaults leave it to the program
    VariantDefaults();
    EXPECT_EQ(facts.startEyeStep != 0 ? facts.startEyeStep : 9, EyeStep);
    AddVertex(1, 2, 3);
    ObjectBase = 17;
    ClearMesh();
    VariantClearMesh();
    EXPECT_EQ(0, VertexCount);
    EXPECT_EQ(facts.clearResetsObjectBase ? 0 : 17, ObjectBase);
}

// ShadeFaces is the shared shading with the program's top shade.
inline void ExpectShadesUpToTheTop(const VariantFacts& facts) {
    ResetProgramForTest();
    BuildBoxSceneForTest(facts.topShade);
    for (const float lz : {1.0f, -0.5f, 40.0f}) {
        ShadeFacesWithTop(40, 40, lz, facts.topShade);
        const std::vector<Face> want(FaceTable, FaceTable + FaceCount);
        ShadeFaces(0, 0, 0);
        ShadeFaces(40, 40, lz);
        for (int f = 0; f < FaceCount; ++f) ASSERT_EQ(want[f].colour, FaceTable[f].colour) << f;
    }
}

// Random triangles through the filler that paint(k, corners, colour) picks for triangle k land on
// exactly the cells of the reference spans whose parity parity(k) gives (-1: every pixel).
template <typename Paint, typename Parity>
inline void ExpectFillersPaintTheirCells(Paint paint, Parity parity) {
    OpenHeadlessDisplayForTest();
    ClearBuffer(0);
    std::mt19937 random(17);
    std::vector<uint8_t> want(64000, 0);
    for (int k = 0; k < 40; ++k) {
        int32_t v[6];
        for (int i = 0; i < 6; ++i) v[i] = static_cast<int32_t>(random() % (i % 2 ? 300 : 420)) - 50;
        const uint8_t colour = static_cast<uint8_t>(k + 1);
        paint(k, v, colour);
        PaintReference(want, ReferenceSpans(v[0], v[1], v[2], v[3], v[4], v[5]), colour, parity(k));
    }
    EXPECT_TRUE(want == std::vector<uint8_t>(BackBuffer, BackBuffer + 64000));
}
