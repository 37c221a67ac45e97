// The mono viewer's frame: the projected view, every face in its own shade.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/surface.h"
#include "mesh/store.h"
#include "machine/video.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/box_scene.h"
#include "tests/support/frame_cases.h"
#include "tests/support/headless_display.h"
#include "tests/support/program_reset.h"
#include "tests/support/reference_render.h"
#include "tests/support/frame_threads.h"
#include "variants/variant.h"
#include "view/project.h"

namespace {

class MonoFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramForTest();
        OpenHeadlessDisplayForTest();
    }
    static uint8_t Pixel(int x, int y) { return BackBuffer[y * 320 + x]; }
};

TEST_F(MonoFrame, NoFacesShowsTheBackground) {
    for (uint8_t background : {0, 200}) {
        std::memset(BackBuffer, 77, 64000);
        RenderFrame(background);
        EXPECT_EQ(std::vector<uint8_t>(64000, background), BackBufferCopy(BackBuffer));
        EXPECT_EQ(0, std::memcmp(BackBuffer, VisibleFrame(), 64000));
    }
}

TEST_F(MonoFrame, EveryFaceInDrawingOrderWithItsShade) {
    BuildBoxSceneForTest(255);
    const float views[][4] = {{1, 6, 60, 179}, {236, 118, 45, 300}, {91.3f, -33, 80, 179}};
    for (const auto& view : views) {
        // The frame as the reference draws it: projected around the centre, sorted, every pixel filled.
        std::vector<uint8_t> want(64000, 0);
        ReferencePaintView(want, view[0], view[1], view[2], view[3], ScreenCenterX, ScreenCenterY, -1,
                           [](uint8_t shade) { return shade; });
        PrepareFrame(view[0], view[1], view[2], view[3]);
        EyeStep = 7;  // read by the stereo frame only
        RenderFrame(0);
        EXPECT_TRUE(want == BackBufferCopy(BackBuffer)) << view[0];
        EXPECT_EQ(0, std::memcmp(BackBuffer, VisibleFrame(), 64000));
    }
    // The box scene's first view: shades of the ramp on the object, background around it.
    ProjectMesh(1, 6, 60, 179, ScreenCenterX, ScreenCenterY);
    RenderFrame(0);
    EXPECT_NE(0, Pixel(160, 100));
    EXPECT_EQ(0, Pixel(0, 0));
    EXPECT_EQ(0, Pixel(319, 199));
}

TEST_F(MonoFrame, LaterFaceInTheOrderShowsWhereFacesOverlap) {
    // The frame draws the tables as they stand: two overlapping triangles, in either order.
    VertexCount = 6;
    const ScreenPoint points[] = {{10, 10}, {200, 20}, {50, 150}, {40, 40}, {300, 60}, {80, 190}};
    for (int v = 0; v < 6; ++v) ScreenTable[v] = points[v];
    FaceCount = 2;
    FaceTable[0] = Face{1, 2, 3, 11};
    FaceTable[1] = Face{4, 5, 6, 22};
    for (int order = 0; order < 2; ++order) {
        FaceOrder[0] = static_cast<uint16_t>(order == 0 ? 1 : 2);
        FaceOrder[1] = static_cast<uint16_t>(order == 0 ? 2 : 1);
        RenderFrame(0);
        EXPECT_EQ(order == 0 ? 22 : 11, Pixel(80, 60));  // inside both
        EXPECT_EQ(11, Pixel(30, 20));                    // first triangle only
        EXPECT_EQ(22, Pixel(250, 62));                   // second triangle only
    }
}

TEST_F(MonoFrame, FaceOffTheScreenChangesNothing) {
    AddSquareForTest(0, 0, 0, 10, 40);
    ProjectMesh(0, 0, 60, 179, ScreenCenterX, ScreenCenterY);
    RenderFrame(0);
    const std::vector<uint8_t> alone = BackBufferCopy(BackBuffer);
    ResetProgramForTest();
    AddSquareForTest(0, -400, 0, 10, 90);  // far left of the frame
    AddSquareForTest(0, 0, 0, 10, 40);
    ProjectMesh(0, 0, 60, 179, ScreenCenterX, ScreenCenterY);
    RenderFrame(0);
    EXPECT_EQ(alone, BackBufferCopy(BackBuffer));
}

TEST_F(MonoFrame, ProjectingAndDrawingAllocateNothing) {
    BuildBoxSceneForTest(255);
    ProjectMesh(1, 6, 60, 179, ScreenCenterX, ScreenCenterY);
    RenderFrame(0);
    AllocationWindow window;
    for (int i = 0; i < 3; ++i) {
        ProjectMesh(1.0f + 10 * i, 6, 60, 179, ScreenCenterX, ScreenCenterY);
        RenderFrame(0);
    }
    EXPECT_EQ(0, window.Stop());
}

// One thread and two (the worker forced on or off) give the same picture and leave the same tables,
// for many views of the box scene, of meshes of every size up to the tables' room, and of none.
TEST_F(MonoFrame, OneAndTwoThreadsDrawTheSame) {
    std::mt19937 random(2027);
    BuildBoxSceneForTest(255);
    ExpectOneAndTwoThreadsAgree(random, 40);
    for (const int faces : {0, 1, 2, 3, 17, 400, MaxItems}) {
        BuildTangleForTest(random, faces == MaxItems ? MaxItems : 200, faces, faces > 100 ? 30.0f : 10.0f);
        ExpectOneAndTwoThreadsAgree(random, faces == MaxItems ? 150 : 30);
    }
}

TEST_F(MonoFrame, TwoThreadFramesAllocateNothing) {
    BuildBoxSceneForTest(255);
    ExpectTwoThreadFramesAllocateNothing();
}

// A face with byte 0 (only a test can store one: shading never gives it) in the worker's half of the
// order cannot be told from an unpainted byte; that frame then draws the half in order itself.
TEST_F(MonoFrame, FacesOfByteZeroDrawTheSameOnTwoThreads) {
    std::mt19937 random(31);
    BuildTangleForTest(random, 300, 800, 25);
    for (int f = 0; f < FaceCount; f += 7) FaceTable[f].colour = 0;
    ExpectOneAndTwoThreadsAgree(random, 40);
    BuildBoxSceneForTest(255);
    for (int f = 0; f < FaceCount; ++f) FaceTable[f].colour = 0;
    ExpectOneAndTwoThreadsAgree(random, 10);
}

// At the largest tables (--faces 65535) the frame worker's tables are as large as the store's.
TEST_F(MonoFrame, TheLargestTablesDrawTheSameOnTwoThreads) {
    std::mt19937 random(65535);
    ExpectTheLargestTablesDrawTheSameOnTwoThreads(random);
}

}  // namespace
