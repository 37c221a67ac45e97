// What the stereo program supplies: its fillers and its recorded view.
#include <gtest/gtest.h>

#include <vector>

#include "mesh/store.h"
#include "tests/support/box_scene.h"
#include "tests/support/program_reset.h"
#include "tests/support/variant_checks.h"
#include "variants/two_eye/checkerboard_fill.h"
#include "variants/two_eye/view_record.h"
#include "variants/variant.h"
#include "view/project.h"

namespace {

// Checks that the two triangle fillers split the screen by cell parity and that setting a view
// only records it. The first test hands the shared checker a filler for each k and the parity of
// the cells it may paint; the second compares the projected tables before and after a view is set.
TEST(StereoVariant, LeftViewOnTheEvenCellsRightViewOnTheOdd) {
    ExpectFillersPaintTheirCells(
        [](int k, const int32_t* v, uint8_t colour) {
            (k % 2 == 0 ? FillTriangleEven : FillTriangleOdd)(v[0], v[1], v[2], v[3], v[4], v[5], colour);
        },
        [](int k) { return k % 2; });
}

TEST(StereoVariant, PrepareFrameRecordsTheViewAndChangesNoTable) {
    ResetProgramForTest();
    BuildBoxSceneForTest(127);
    // Fills the screen points and face order first, so that a later change to them would show.
    ProjectMesh(1, 6, 60, 179, ScreenCenterX, ScreenCenterY);
    const std::vector<ScreenPoint> points(ScreenTable, ScreenTable + VertexCount);
    const std::vector<uint16_t> order(FaceOrder, FaceOrder + FaceCount);
    for (const bool direct : {true, false}) {
        // Both entry points have to record the same four values.
        if (direct)
            SetView(12.5f, -3, 80, 200);
        else
            PrepareFrame(12.5f, -3, 80, 200);
        EXPECT_EQ(12.5f, CurrentView.azimuth);
        EXPECT_EQ(-3.0f, CurrentView.elevation);
        EXPECT_EQ(80.0f, CurrentView.distance);
        EXPECT_EQ(200.0f, CurrentView.focalLength);
        for (int v = 0; v < VertexCount; ++v) EXPECT_EQ(points[v].x, ScreenTable[v].x);
        EXPECT_EQ(order, std::vector<uint16_t>(FaceOrder, FaceOrder + FaceCount));
        // Cleared so that the second pass cannot succeed on the first pass's record.
        CurrentView = ViewRecord{0, 0, 0, 0};
    }
}

}  // namespace
