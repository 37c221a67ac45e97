// Face shading with the mono viewer's top shade 255.
#include <gtest/gtest.h>

#include "mesh/store.h"
#include "tests/shade_cases.h"
#include "tests/test_support.h"
#include "view/shade.h"

namespace {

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
    ShadeFaces(1, 0, 0);
    EXPECT_EQ(100, FaceTable[0].colour);
    EXPECT_EQ(255, FaceTable[LightMarkerFace - 1].colour);
    EXPECT_FLOAT_EQ(50.0f, VertexTable[LightMarkerVertexA - 1].x);
}

}  // namespace
