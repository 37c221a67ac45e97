// What the mono program supplies: its filler and its projected view.
#include <gtest/gtest.h>

#include <vector>

#include "mesh/store.h"
#include "tests/support/box_scene.h"
#include "tests/support/program_reset.h"
#include "tests/support/reference_render.h"
#include "tests/support/variant_checks.h"
#include "variants/one_eye/solid_fill.h"
#include "variants/variant.h"

namespace {

// Compares what the mono program supplies with reference code: the cells FillTriangle paints for
// three corners and a colour, and the screen points and perspective values PrepareFrame leaves in
// the tables for each vertex.
TEST(MonoVariant, FillerPaintsEveryPixelOfTheSpans) {
    ExpectFillersPaintTheirCells(
        [](int, const int32_t* v, uint8_t colour) { FillTriangle(v[0], v[1], v[2], v[3], v[4], v[5], colour); },
        [](int) { return -1; });
}

TEST(MonoVariant, PrepareFrameProjectsAroundTheScreenCentre) {
    ResetProgramForTest();
    BuildBoxSceneForTest(255);
    // A centre away from 160, 100, so that a PrepareFrame with the middle of the frame built in
    // would fail.
    ScreenCenterX = 100;
    ScreenCenterY = 60;
    PrepareFrame(30, 6, 60, 179);
    for (int v = 0; v < VertexCount; ++v) {
        const ReferencePoint want = ReferenceProject(VertexTable[v], 30, 6, 60, 179, 100, 60);
        EXPECT_EQ(want.x, ScreenTable[v].x) << v;
        EXPECT_EQ(want.y, ScreenTable[v].y) << v;
        EXPECT_EQ(want.p, PerspectiveTable[v]) << v;
    }
}

}  // namespace
