// The stereo viewer's frame: two eye views interleaved on the checkerboard.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/surface.h"
#include "mesh/store.h"
#include "machine/video.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/box_scene.h"
#include "tests/support/frame_cases.h"
#include "tests/support/reference_render.h"
#include "tests/support/headless_display.h"
#include "tests/support/program_reset.h"
#include "tests/support/frame_threads.h"
#include "variants/two_eye/view_record.h"
#include "variants/variant.h"

namespace {

class StereoFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramForTest();
        OpenHeadlessDisplayForTest();
    }
    static uint8_t Pixel(int x, int y) { return BackBuffer[y * 320 + x]; }
};

// The frame as the reference draws it, for the recorded view and the engine's centre and eye step.
std::vector<uint8_t> ReferenceFrame(uint8_t background) {
    const ViewRecord view = CurrentView;
    return ReferenceStereoFrame(view.azimuth, view.elevation, view.distance, view.focalLength, EyeStep, ScreenCenterX,
                                ScreenCenterY, background);
}

TEST_F(StereoFrame, NoFacesShowsTheBackground) {
    for (uint8_t background : {0, 9}) {
        SetView(1, 6, 60, 179);
        std::memset(BackBuffer, 77, 64000);
        RenderFrame(background);
        EXPECT_EQ(std::vector<uint8_t>(64000, background), BackBufferCopy(BackBuffer));
        EXPECT_EQ(0, std::memcmp(BackBuffer, VisibleFrame(), 64000));
    }
}

TEST_F(StereoFrame, TwoPassesOfTheBoxScene) {
    BuildBoxSceneForTest(127);
    struct Case {
        int16_t eyeStep;
        float azimuth, elevation, distance, focal;
        uint8_t background;
        int16_t centreX = 160, centreY = 100;
    } cases[] = {
        {1, 1, 6, 60, 179, 0},     {0, 1, 6, 60, 179, 0},      {4, 1, 6, 60, 179, 0},
        {-3, 1, 6, 60, 179, 0},    {1, 236, 118, 45, 300, 0},  {2, 91.3f, -33, 80, 179, 5},
        {1, 1, 6, 60, 0, 0},  // focal length 0: everything on the centre
        {1, 1, 6, 60, 179, 0, 60, 150},  // a centre moved by the middle button
    };
    for (const Case& c : cases) {
        EyeStep = c.eyeStep;
        ScreenCenterX = c.centreX;
        ScreenCenterY = c.centreY;
        SetView(c.azimuth, c.elevation, c.distance, c.focal);
        const std::vector<uint8_t> want = ReferenceFrame(c.background);
        RenderFrame(c.background);
        EXPECT_EQ(c.centreX, ScreenCenterX);
        EXPECT_TRUE(want == BackBufferCopy(BackBuffer)) << "eye step " << c.eyeStep << " azimuth " << c.azimuth;
        EXPECT_EQ(0, std::memcmp(BackBuffer, VisibleFrame(), 64000));
        // The tables are left holding the right view.
        const float h = static_cast<float>(EyeStep * 0.25L);
        for (int v = 0; v < VertexCount; ++v) {
            const ReferencePoint right = ReferenceProject(
                VertexTable[v], static_cast<float>(static_cast<long double>(c.azimuth) + h),
                static_cast<float>(static_cast<long double>(c.elevation) - h), c.distance, c.focal, c.centreX, c.centreY);
            ASSERT_EQ(right.x, ScreenTable[v].x) << v;
            ASSERT_EQ(right.y, ScreenTable[v].y) << v;
        }
    }
}

TEST_F(StereoFrame, WithoutEyeStepTheLeftViewIsTheRightViewFivePixelsLeft) {
    BuildBoxSceneForTest(127);
    EyeStep = 0;
    SetView(1, 6, 60, 179);
    RenderFrame(0);
    int covered = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = (y & 1); x + 5 < 320; x += 2) {  // even cells: the left view
            const uint8_t left = Pixel(x, y), right = Pixel(x + 5, y);
            if (left == 0) {
                EXPECT_EQ(0, right) << x << "," << y;
            } else {
                ++covered;
                EXPECT_EQ(static_cast<uint8_t>(left + 128), right) << x << "," << y;
            }
        }
    EXPECT_GT(covered, 1000);
}

TEST_F(StereoFrame, CellsCarryTheirViewsRamp) {
    BuildBoxSceneForTest(127);
    SetView(1, 6, 60, 179);
    RenderFrame(0);
    int left = 0, right = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t p = Pixel(x, y);
            if (p == 0) continue;
            if ((x + y) % 2 == 0) {
                ++left;
                EXPECT_TRUE(p <= 127 || p == 255) << x << "," << y << ": " << int(p);
            } else {
                ++right;
                EXPECT_TRUE(p >= 129 || p == 127) << x << "," << y << ": " << int(p);
            }
        }
    EXPECT_GT(left, 2000);
    EXPECT_GT(right, 2000);
    EXPECT_NE(0, Pixel(160, 100));
    EXPECT_NE(0, Pixel(161, 100));
}

TEST_F(StereoFrame, ColourBytesInEachView) {
    // One square in front of the eye: even cells show the byte, odd cells the byte plus 128.
    const uint8_t pairs[][2] = {{40, 168}, {0, 128}, {255, 127}, {127, 255}, {1, 129}};
    for (const auto& pair : pairs) {
        ResetProgramForTest();
        AddSquareForTest(0, 0, 0, 10, pair[0]);
        SetView(0, 0, 60, 179);
        RenderFrame(3);
        EXPECT_EQ(pair[0], Pixel(160, 100));
        EXPECT_EQ(pair[1], Pixel(161, 100));
        EXPECT_EQ(pair[1], Pixel(160, 101));
        EXPECT_EQ(3, Pixel(0, 0));
        EXPECT_EQ(3, Pixel(1, 0));
    }
}

TEST_F(StereoFrame, NearerFaceShowsWhereFacesOverlap) {
    // Whichever comes first in the table, the nearer square (larger x) is drawn last.
    for (bool nearFirst : {true, false}) {
        ResetProgramForTest();
        if (nearFirst) AddSquareForTest(10, 0, 0, 5, 50);
        AddSquareForTest(-10, 0, 0, 15, 60);
        if (!nearFirst) AddSquareForTest(10, 0, 0, 5, 50);
        SetView(0, 0, 60, 179);
        RenderFrame(0);
        EXPECT_EQ(50, Pixel(160, 100)) << nearFirst;
        EXPECT_EQ(178, Pixel(161, 100)) << nearFirst;
        EXPECT_EQ(60, Pixel(160, 70)) << nearFirst;   // far square only
        EXPECT_EQ(188, Pixel(161, 70)) << nearFirst;
    }
}

TEST_F(StereoFrame, FaceOffTheScreenChangesNothing) {
    AddSquareForTest(0, 0, 0, 10, 40);
    SetView(0, 0, 60, 179);
    RenderFrame(0);
    const std::vector<uint8_t> alone = BackBufferCopy(BackBuffer);
    ResetProgramForTest();
    AddSquareForTest(0, 0, 500, 10, 90);  // far below the frame, at the same depth
    AddSquareForTest(0, 0, 0, 10, 40);
    RenderFrame(0);
    EXPECT_EQ(alone, BackBufferCopy(BackBuffer));
}

TEST_F(StereoFrame, DrawingAFrameAllocatesNothing) {
    BuildBoxSceneForTest(127);
    SetView(1, 6, 60, 179);
    RenderFrame(0);
    AllocationWindow window;
    for (int i = 0; i < 3; ++i) {
        SetView(1.0f + 10 * i, 6, 60, 179);
        RenderFrame(0);
    }
    EXPECT_EQ(0, window.Stop());
}

// One thread and two (the worker forced on or off) give the same picture and leave the same tables,
// for many views of the box scene, of meshes of every size up to the tables' room, and of none.
TEST_F(StereoFrame, OneAndTwoThreadsDrawTheSame) {
    std::mt19937 random(2027);
    BuildBoxSceneForTest(127);
    ExpectOneAndTwoThreadsAgree(random, 40);
    for (const int faces : {0, 1, 2, 3, 17, 400, MaxItems}) {
        BuildTangleForTest(random, faces == MaxItems ? MaxItems : 200, faces, faces > 100 ? 30.0f : 10.0f);
        ExpectOneAndTwoThreadsAgree(random, faces == MaxItems ? 150 : 30);
    }
}

TEST_F(StereoFrame, TwoThreadFramesAllocateNothing) {
    BuildBoxSceneForTest(127);
    ExpectTwoThreadFramesAllocateNothing();
}

// At the largest tables (--faces 65535) the frame worker's tables are as large as the store's.
TEST_F(StereoFrame, TheLargestTablesDrawTheSameOnTwoThreads) {
    std::mt19937 random(65535);
    ExpectTheLargestTablesDrawTheSameOnTwoThreads(random);
}

}  // namespace
