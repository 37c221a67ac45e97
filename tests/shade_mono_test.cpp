// Face shading with the mono viewer's top shade 255.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mesh/store.h"
#include "tests/reference_render.h"
#include "tests/shade_cases.h"
#include "tests/test_support.h"
#include "variants/variant.h"
#include "view/shade.h"

namespace {

// Shades faces through ShadeFaces, which takes only the light, and compares the colour bytes with
// worked values, with the limit of 255 and with a reference renderer. The faces, vertices, shade
// settings and marker numbers are globals, so the fixture resets them before each test. A test
// fills the store, adds the light marker if it wants one, then shades and reads the tables back.
class MonoShading : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }
};

TEST_F(MonoShading, UnitFaceUnderEachLight) {
    for (const LightCase& c : UnitFaceLightCases()) {
        StoreUnitFace(false);
        ShadeFaces(c.x, c.y, c.z);
        EXPECT_EQ(c.mono, FaceTable[0].colour) << c.x << "," << c.y << "," << c.z;
    }
}

TEST_F(MonoShading, ClampsToTheFullRampAndKeepsTheMarkerColour) {
    StoreUnitFace(false);
    CreateLightMarker();
    ShadeOffset = 100;
    ShadeFaces(0, 0, 1);  // 355 is clamped to 255
    EXPECT_EQ(255, FaceTable[0].colour);
    // At right angles to the light only the offset of 100 is left.
    ShadeFaces(1, 0, 0);
    EXPECT_EQ(100, FaceTable[0].colour);
    EXPECT_EQ(255, FaceTable[LightMarkerFace - 1].colour);
    EXPECT_FLOAT_EQ(50.0f, VertexTable[LightMarkerVertexA - 1].x);
}

TEST_F(MonoShading, AgreesWithTheFormulasAsWrittenOnRandomFaces) {
    std::mt19937 random(255);
    std::uniform_real_distribution<float> coordinate(-30, 30), light(-60, 60);
    VertexCount = 300;
    // Braces evaluate left to right, so the draws reach the coordinates in a fixed order.
    for (int v = 0; v < 300; ++v) VertexTable[v] = Vertex{coordinate(random), coordinate(random), coordinate(random)};
    // Enough faces and lights that some shades fall within a rounding step of a whole byte, where a
    // value kept unrounded (or rounded twice) would truncate to the neighbouring byte.
    FaceCount = 3000;
    for (int f = 0; f < 3000; ++f)
        FaceTable[f] = Face{static_cast<uint16_t>(1 + random() % 300), static_cast<uint16_t>(1 + random() % 300),
                            static_cast<uint16_t>(1 + random() % 300), 0};
    // Added after the counts are set, the marker takes vertices 301 and 302 and face 3001.
    CreateLightMarker();
    for (int run = 0; run < 600; ++run) {
        const float lx = light(random), ly = light(random), lz = light(random);
        ShadeFaces(lx, ly, lz);
        // ReferenceShade writes the same tables, so the results are copied out first.
        const std::vector<Face> got(FaceTable, FaceTable + FaceCount);
        const std::vector<Vertex> marker = {VertexTable[LightMarkerVertexA - 1], VertexTable[LightMarkerVertexB - 1]};
        ReferenceShade(lx, ly, lz, 255);
        for (int f = 0; f < FaceCount; ++f) ASSERT_EQ(FaceTable[f].colour, got[f].colour) << run << " face " << f;
        EXPECT_EQ(VertexTable[LightMarkerVertexA - 1].x, marker[0].x);
        EXPECT_EQ(VertexTable[LightMarkerVertexB - 1].z, marker[1].z);
    }
}

}  // namespace
