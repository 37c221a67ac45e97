// The mono viewer's loop: it projects before every frame, and the eye step changes nothing visible.
#include <gtest/gtest.h>

#include "app/viewer.h"
#include "mesh/store.h"
#include "tests/support/recording_backend.h"

namespace {

TEST(MonoViewLoop, EyeStepKeysChangeNothingVisible) {
    RecordingBackend* run = RunLoopForTest("key , , . . . x\n");
    ASSERT_EQ(run->frames, 7);
    EXPECT_EQ(EyeStep, 2);
    for (int i = 1; i < run->frames; ++i) EXPECT_EQ(run->shownFrames[i], run->shownFrames[0]) << i;
    FinishViewerForTest();
}

TEST(MonoViewLoop, ViewChangesRedrawTheProjectedView) {
    RecordingBackend* run = RunLoopForTest("key left\nmouse 40 30 1\n");
    ASSERT_EQ(run->frames, 2);
    EXPECT_NE(run->shownFrames[0], run->shownFrames[1]);
    EXPECT_EQ(ViewAzimuth, 80.0f);
    // Mono frames use one solid ramp: the cube fills every pixel of its silhouette.
    const std::vector<uint8_t>& f = run->shownFrames[0];
    EXPECT_NE(f[100 * 320 + 160], 0);
    EXPECT_NE(f[100 * 320 + 161], 0);
    EXPECT_NE(f[101 * 320 + 160], 0);
    FinishViewerForTest();
}

}  // namespace
