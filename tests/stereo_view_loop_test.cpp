// The view loop through the script player: buttons, keys, the cross, and when frames are drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "app/viewer.h"
#include "mesh/store.h"
#include "machine/video.h"
#include "tests/support/recording_backend.h"
#include "variants/variant.h"
#include "view/shade.h"

namespace {

// Each loop run is paired with one FinishViewerForTest. TearDown finishes a test's last run, so a
// test that starts several must finish the earlier ones itself, and results that are needed later
// are copied out first.
class ViewLoop : public ::testing::Test {
protected:
    void TearDown() override { FinishViewerForTest(); }
};

TEST_F(ViewLoop, EscapeEndsAfterTheFirstFrame) {
    RecordingBackend* run = RunLoopForTest("key esc\n");
    EXPECT_EQ(run->frames, 1);
    EXPECT_EQ(ViewAzimuth, 1.0f);
    EXPECT_EQ(ViewElevation, 6.0f);
    EXPECT_EQ(ViewDistance, 60.0f);
    EXPECT_EQ(FocalLength, 179.0f);
}

TEST_F(ViewLoop, LeftButtonTurnsTheViewAndEscapeDrawsNoFurtherFrame) {
    // The last mouse line and the closing Escape arrive in the same poll: the action is applied,
    // then the loop ends without drawing it.
    RecordingBackend* run = RunLoopForTest("mouse 10 20 1\nmouse 123 45 1\n");
    // The left button sets the angles to twice the mouse position: 2 * 123 = 246 and 2 * 45 = 90.
    EXPECT_EQ(ViewAzimuth, 246.0f);
    EXPECT_EQ(ViewElevation, 90.0f);
    EXPECT_EQ(run->frames, 2);  // the first view and the view of (10, 20)
    EXPECT_EQ(run->polls, 2);
}

// Five frames are the first view, the mouse turn and three key turns. Unlike a closing mouse line,
// the last z still gets its frame, because keys are taken one per turn and the closing Escape
// waits behind it.
TEST_F(ViewLoop, HeldButtonRedrawsEveryTurn) {
    RecordingBackend* run = RunLoopForTest("mouse 7 8 1\nkey z\nkey z\nkey z\n");
    // The button stays down: every turn applies it again and draws.
    EXPECT_EQ(ViewAzimuth, 14.0f);
    EXPECT_EQ(ViewElevation, 16.0f);
    EXPECT_EQ(run->frames, 5);
    // The angles are set from the position, not added to, so repeating the action gives the same
    // picture.
    EXPECT_EQ(run->shownFrames[1], run->shownFrames[4]);
}

// With both buttons down, x becomes the distance and ten times y the focal length. Positions count
// as unsigned here: 65535 gives 65535 and 655350, not -1 and -10.
TEST_F(ViewLoop, BothButtonsSetDistanceAndFocalLength) {
    RunLoopForTest("mouse 250 0 3\n");
    EXPECT_EQ(ViewDistance, 250.0f);
    EXPECT_EQ(FocalLength, 0.0f);
    FinishViewerForTest();
    RunLoopForTest("mouse 65535 65535 3\n");
    EXPECT_EQ(ViewDistance, 65535.0f);
    EXPECT_EQ(FocalLength, 655350.0f);
}

TEST_F(ViewLoop, MiddleButtonMovesTheCentreAsSigned16Bit) {
    RunLoopForTest("mouse 65535 40000 4\n");
    EXPECT_EQ(ScreenCenterX, -1);
    EXPECT_EQ(ScreenCenterY, 40000 - 65536);
    FinishViewerForTest();
    RunLoopForTest("mouse 300 20 4\nkey esc\n");
    EXPECT_EQ(ScreenCenterX, 300);
    EXPECT_EQ(ScreenCenterY, 20);
}

// The button value is matched as a whole, not bit by bit. 5 and 7 contain the left button's bit,
// yet the azimuth stays 1 instead of becoming 2 * 99 = 198.
TEST_F(ViewLoop, OtherButtonValuesChangeNothingButRedraw) {
    for (const char* buttons : {"5", "6", "7"}) {
        // Escape on its own line arrives one poll after the mouse line, so the mouse turn is still
        // drawn as the second frame.
        RecordingBackend* run = RunLoopForTest(std::string("mouse 99 77 ") + buttons + "\nkey esc\n");
        EXPECT_EQ(run->frames, 2) << buttons;
        EXPECT_EQ(run->shownFrames[0], run->shownFrames[1]);
        EXPECT_EQ(ViewAzimuth, 1.0f);
        EXPECT_EQ(ViewDistance, 60.0f);
        EXPECT_EQ(ScreenCenterX, 160);
        if (std::string(buttons) != "7") FinishViewerForTest();
    }
}

// Both offsets from (160, 100) are 0, so the direction is (sin 0, cos 0, sin 0) = (0, 1, 0),
// scaled to 50 for the first marker vertex and 25 for the second. Zero coordinates are stored as
// 0.0001. The marker constants count from 1, hence the - 1 on each index.
TEST_F(ViewLoop, RightButtonAtTheCentreLightsFromPlusY) {
    RunLoopForTest("mouse 160 100 2\n");
    const Vertex a = VertexTable[LightMarkerVertexA - 1];
    const Vertex b = VertexTable[LightMarkerVertexB - 1];
    EXPECT_EQ(a.x, 0.0001f);
    EXPECT_EQ(a.y, 50.0f);
    EXPECT_EQ(a.z, 0.0001f);
    EXPECT_EQ(b.y, 25.0f);
    EXPECT_EQ(FaceTable[LightMarkerFace - 1].colour, 255);
}

// The large dy also pins the factor: 65435 * 0.01745 lies about 0.2 radians from the same product
// with pi / 180, so a more exact constant would fail.
TEST_F(ViewLoop, RightButtonUsesSignedOffsetsAndTheFactor001745) {
    RunLoopForTest("mouse 0 65535 2\n");
    // dx = -160, dy = 65435: no 16-bit wrap of the difference.
    const long double dx = -160, dy = 65435;
    // The results are compared exactly, so the rounding to float after each sine, cosine, division
    // and product has to match the viewer's. Merging two steps could change the last bit.
    const float lx = static_cast<float>(sinl(dx * 0.01745L));
    const float ly = static_cast<float>(cosl(dx * 0.01745L));
    const float lz = static_cast<float>(sinl(dy * 0.01745L));
    const Vertex a = VertexTable[LightMarkerVertexA - 1];
    const float n = GuardedSqrt(static_cast<float>(static_cast<long double>(lx) * lx +
                                                   static_cast<long double>(ly) * ly +
                                                   static_cast<long double>(lz) * lz));
    EXPECT_EQ(a.x, NonZero(static_cast<float>(static_cast<float>(lx / static_cast<long double>(n)) * 50.0L)));
    EXPECT_EQ(a.z, NonZero(static_cast<float>(static_cast<float>(lz / static_cast<long double>(n)) * 50.0L)));
    EXPECT_LT(a.x, 0.0f);
}

// Six keys on one line take six turns, which with the first view makes seven frames.
TEST_F(ViewLoop, OneKeyPerTurnInOrder) {
    RecordingBackend* run = RunLoopForTest("key up up home + * .\n");
    EXPECT_EQ(run->frames, 7);
    EXPECT_EQ(ViewElevation, 6.0f - 1 - 1 - 10);
    EXPECT_EQ(ViewDistance, static_cast<float>(60.0L - 1.01L));
    EXPECT_EQ(FocalLength, static_cast<float>(179.0L + 1.01L));
    EXPECT_EQ(EyeStep, 2);
}

TEST_F(ViewLoop, EveryKeyOfTheControlsTable) {
    struct Case {
        const char* key;
        float azimuth, elevation, distance, focal;
        int eyeStep;
    };
    // Every row starts from 1, 6, 60, 179 and eye step 1, so a row shows one key's effect alone.
    // Angles are not reduced to a circle: pgdn gives 1 - 10 = -9. The last six keys change nothing
    // but still cost a frame.
    const Case cases[] = {
        {"up", 1, 5, 60, 179, 1},         {"down", 1, 7, 60, 179, 1},
        {"left", 2, 6, 60, 179, 1},       {"right", 0, 6, 60, 179, 1},
        {"home", 1, -4, 60, 179, 1},      {"end", 1, 16, 60, 179, 1},
        {"del", 11, 6, 60, 179, 1},       {"pgdn", -9, 6, 60, 179, 1},
        {"+", 1, 6, static_cast<float>(60 - 1.01L), 179, 1},
        {"-", 1, 6, static_cast<float>(60 + 1.01L), 179, 1},
        {"/", 1, 6, 60, static_cast<float>(179 - 1.01L), 1},
        {"*", 1, 6, 60, static_cast<float>(179 + 1.01L), 1},
        {",", 1, 6, 60, 179, 0},          {".", 1, 6, 60, 179, 2},
        {"pgup", 1, 6, 60, 179, 1},       {"ins", 1, 6, 60, 179, 1},
        {"scan:59", 1, 6, 60, 179, 1},    {"x", 1, 6, 60, 179, 1},
    };
    for (const Case& c : cases) {
        RecordingBackend* run = RunLoopForTest(std::string("key ") + c.key + "\n");
        EXPECT_EQ(run->frames, 2) << c.key;
        EXPECT_EQ(ViewAzimuth, c.azimuth) << c.key;
        EXPECT_EQ(ViewElevation, c.elevation) << c.key;
        EXPECT_EQ(ViewDistance, c.distance) << c.key;
        EXPECT_EQ(FocalLength, c.focal) << c.key;
        EXPECT_EQ(EyeStep, c.eyeStep) << c.key;
        FinishViewerForTest();
    }
    // The loop has finished its own runs; this one gives TearDown a run to finish.
    RunLoopForTest("key esc\n");
}

TEST_F(ViewLoop, TranslationKeysMoveEveryVertexMarkerIncluded) {
    struct Case {
        char key;
        int axis;
        float delta;
    };
    const Case cases[] = {{'1', 0, -1}, {'7', 0, 1}, {'2', 1, -1}, {'8', 1, 1}, {'3', 2, -1}, {'9', 2, 1}};
    for (const Case& c : cases) {
        // A run without a translation key supplies the starting vertices. They are copied before
        // the viewer is finished and the next run builds the scene again.
        RunLoopForTest("key esc\n");
        std::vector<Vertex> before(VertexTable, VertexTable + VertexCount);
        FinishViewerForTest();
        RunLoopForTest(std::string("key ") + c.key + "\n");
        ASSERT_EQ(VertexCount, 42);
        for (int v = 0; v < VertexCount; ++v) {
            // Reading three floats from the address of x needs x, y and z to lie side by side in
            // Vertex, in that order.
            const float* was = &before[v].x;
            const float* now = &VertexTable[v].x;
            for (int axis = 0; axis < 3; ++axis) {
                const float want = axis == c.axis ? static_cast<float>(was[axis] + c.delta) : was[axis];
                EXPECT_EQ(now[axis], want) << c.key << " vertex " << v + 1;
            }
        }
        FinishViewerForTest();
    }
    RunLoopForTest("key esc\n");
}

// A pixel's address is (y * 320 + x) modulo 65,536, and addresses from 64,000 up are outside the
// picture. For (10, 0) the pixel above is 10 - 320 = -310, which wraps to 65,226 and is skipped.
TEST_F(ViewLoop, TheCrossStandsOnlyBetweenItsPassesAndWrapsRows) {
    struct Case {
        uint16_t x, y;
        std::vector<int> pixels;  // addresses inverted while the cross stands (the centre is inverted twice)
    };
    const std::vector<Case> cases = {
        {160, 100, {98 * 320 + 160, 99 * 320 + 160, 101 * 320 + 160, 102 * 320 + 160, 100 * 320 + 158,
                    100 * 320 + 159, 100 * 320 + 161, 100 * 320 + 162}},
        // Column 0 of row 5: the two left pixels are columns 318 and 319 of row 4.
        {0, 5, {3 * 320, 4 * 320, 6 * 320, 7 * 320, 4 * 320 + 318, 4 * 320 + 319, 5 * 320 + 1, 5 * 320 + 2}},
        // Row 0: the two upper pixels lie beyond the picture and are skipped.
        {10, 0, {320 + 10, 640 + 10, 8, 9, 11, 12}},
        // Row 65535 is row -1 modulo 65,536 addresses: only the two lower pixels land in the picture.
        {5, 65535, {5, 320 + 5}},
    };
    for (const Case& c : cases) {
        RecordingBackend* run =
            RunLoopForTest("mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nkey esc\n");
        const std::vector<uint8_t>& frame = run->shownFrames.back();
        ASSERT_EQ(run->withCross.size(), frame.size());
        std::vector<int> changed;
        for (int i = 0; i < ScreenBytes; ++i) {
            if (run->withCross[i] != frame[i]) {
                changed.push_back(i);
                // Inverting twice restores a pixel, as 255 - (255 - p) = p. That is how the second
                // pass removes the cross, and why the centre, crossed by both bars, is missing
                // from the lists.
                EXPECT_EQ(run->withCross[i], 255 - frame[i]);
            }
        }
        std::vector<int> want = c.pixels;
        // The scan above collects addresses in rising order, while the table lists them by arm.
        std::sort(want.begin(), want.end());
        // A pixel whose value is 127.5 cannot exist, so every inverted pixel differs.
        EXPECT_EQ(changed, want) << c.x << "," << c.y;
        // After the cycle the screen is as it was.
        const std::vector<uint8_t> after(VisibleFrame(), VisibleFrame() + ScreenBytes);
        EXPECT_EQ(after, frame);
        FinishViewerForTest();
    }
    RunLoopForTest("key esc\n");
}

TEST_F(ViewLoop, NegativeEyeStepSwapsTheEyeOffsets) {
    RecordingBackend* run = RunLoopForTest("key , ,\n");
    EXPECT_EQ(EyeStep, -1);
    const std::vector<uint8_t> minusOne = run->shownFrames.back();
    FinishViewerForTest();
    run = RunLoopForTest("key esc\n");
    const std::vector<uint8_t> plusOne = run->shownFrames.back();
    EXPECT_NE(minusOne, plusOne);
}

TEST_F(ViewLoop, ExtremeViewValuesAreDrawnWithoutHarm) {
    // Distance 0 puts vertices in the eye plane; focal length 0 collapses everything; huge angles.
    RecordingBackend* run = RunLoopForTest("mouse 0 0 3\nkey z\nmouse 65535 65535 1\nkey z\n");
    EXPECT_EQ(run->frames, 5);
    // 2 * 65535, kept unreduced. The left button alone leaves distance and focal length at the 0
    // set before, so the last two frames combine all the extremes.
    EXPECT_EQ(ViewAzimuth, 131070.0f);
}

}  // namespace
