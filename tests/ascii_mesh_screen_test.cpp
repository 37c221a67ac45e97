// The reader's progress on the graphics screen: with the graphics mode on, its console text is drawn
// onto the visible frame, one row per line, in palette entry 7.
#include "meshio/ascii/ascii_mesh.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "machine/console.h"
#include "machine/video.h"
#include "tests/support/headless_graphics.h"
#include "tests/support/mesh_file_support.h"

namespace {

// True when the 8-pixel-high text row `row` (1-based) of the visible frame holds console text.
bool RowHasText(int row) {
    const uint8_t* frame = VisibleFrame();
    for (int y = (row - 1) * 8; y < row * 8; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (frame[y * ScreenWidth + x] == 7) return true;
    return false;
}

TEST(AsciiMeshScreen, ProgressGoesOverTheGraphicsScreen) {
    ResetEngineForTest();
    OpenHeadlessGraphicsForTest();
    ConsoleRouteToTerminal();
    ASSERT_TRUE(GraphicsModeOn());
    // A short name, so that the title fits on one row of 40 characters.
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(TempDirForTest());
    WriteFileForTest("two.asc", "Named object: \"A\"\r\nNamed object: \"B\"\r\n");
    testing::internal::CaptureStdout();  // the log mirror of the screen
    LoadAsciiMesh("two.asc", 0.1f, 0.1f, 0.1f, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(home);
    EXPECT_TRUE(ConsoleOnGraphics());
    // Title, rule, the two object lines and "Ready.": five rows used, the cursor on the sixth.
    EXPECT_EQ(ConsoleRow(), 6);
    for (int row = 1; row <= 5; ++row) EXPECT_TRUE(RowHasText(row)) << row;
    EXPECT_FALSE(RowHasText(6));
    EXPECT_NE(log.find("\"A\" (0)"), std::string::npos) << log;
    EXPECT_NE(log.find("\"B\" (0)"), std::string::npos) << log;
    EXPECT_NE(log.find("Ready."), std::string::npos) << log;
    EXPECT_NE(log.find("TWO.ASC"), std::string::npos) << log;
}

}  // namespace
