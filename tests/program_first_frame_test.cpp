// The first frame of the program this test is built for, on the box scene: the program run end to end
// saves what its own library draws in the test's process, palette and pixels, and the picture holds
// the shades its folder declares.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include VELARO_VARIANT_FACTS
#include "machine/video.h"
#include "tests/support/first_frame.h"
#include "tests/support/recording_backend.h"

namespace {

TEST(ProgramFirstFrame, TheProgramSavesWhatItsLibraryDraws) {
    IndexedPng png;
    RunFirstFrame(VELARO_PROGRAM_EXE, png);
    if (HasFatalFailure()) return;

    RecordingBackend* run = RunLoopForTest("mouse " + std::to_string(MouseColumn) + " " + std::to_string(MouseRow) + "\n");
    ASSERT_GE(run->frames, 1);
    const std::vector<uint8_t>& frame = run->shownFrames[0];
    const uint8_t* dac = DacLevels();
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(png.palette[3 * i + c], ExpandDacLevel(dac[3 * i + c])) << "palette entry " << i;
    std::set<int> shades;
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (NearMouse(x, y)) continue;
            const uint8_t got = png.pixels[static_cast<size_t>(y) * 320 + x];
            if (got != frame[static_cast<size_t>(y) * 320 + x]) ++differing;
            shades.insert(got);
        }
    FinishViewerForTest();
    EXPECT_EQ(differing, 0);
    // The background, lit faces and faces turned away: more than one shade, none above the top shade
    // (in the right view of a two-eye program, the same shades plus 128).
    EXPECT_GE(shades.size(), 3u);
    EXPECT_EQ(shades.count(0), 1u);
    const int top = ThisVariantFacts.topShade;
    for (const int s : shades) EXPECT_TRUE(s <= top || (top < 128 && s > 128 && s - 128 <= top)) << s;
}

}  // namespace
