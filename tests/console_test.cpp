// The console: the terminal phase and the 40 x 25 character screen drawn over the picture.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/console.h"
#include "platform/font8x8.h"
#include "platform/video.h"
#include "tests/headless_graphics.h"

namespace {

// True when the 8 x 8 cell at (column, row) (0-based) shows the glyph of code in colour 7 on 0.
bool CellShows(int column, int row, uint8_t code) {
    const uint8_t* glyph = FontGlyph(code);
    const uint8_t* frame = VisibleFrame();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t want = (glyph[y] & (0x80 >> x)) ? 7 : 0;
            if (frame[(row * 8 + y) * ScreenWidth + column * 8 + x] != want) return false;
        }
    return true;
}

TEST(Console, TerminalTextIsUtf8WithControlsReplaced) {
    ConsoleRouteToTerminal();
    testing::internal::CaptureStdout();
    ConsoleWrite(std::string("\xCD\xCD A\x1b[2J\x07"));
    ConsoleNewLine();
    ConsoleGotoXY(1, 1);
    ConsoleWriteReal(7.5L, 4, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "══ A←[2J•\n\r 7.5");
}

class GraphicsConsole : public ::testing::Test {
protected:
    void SetUp() override {
        OpenHeadlessGraphicsForTest();
        std::memset(VisibleFrame(), 0, ScreenBytes);
        ConsoleRouteToTerminal();
        ConsoleRouteToGraphics();  // cursor back to the top left corner
    }
    void TearDown() override { ConsoleRouteToTerminal(); }
};

TEST_F(GraphicsConsole, DrawsCellsAndMovesTheCursor) {
    testing::internal::CaptureStdout();
    ConsoleWrite("AB");
    EXPECT_TRUE(CellShows(0, 0, 'A'));
    EXPECT_TRUE(CellShows(1, 0, 'B'));
    ConsoleNewLine();
    EXPECT_EQ(ConsoleRow(), 2);
    ConsoleWrite("100.0 %");
    ConsoleGotoXY(1, ConsoleRow());
    ConsoleWrite("OK");
    EXPECT_TRUE(CellShows(0, 1, 'O'));
    EXPECT_TRUE(CellShows(2, 1, '0'));  // the rest of the row stays
    ConsoleNewLine();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "AB\nOK0.0 %\n");  // the mirror gives finished rows as lines
}

TEST_F(GraphicsConsole, ScrollsAtTheBottomAndWrapsLongLines) {
    testing::internal::CaptureStdout();
    for (int i = 0; i < 25; ++i) ConsoleWriteLine(std::string(1, static_cast<char>('a' + i % 26)));
    // 25 lines written from the top: the first has scrolled off, the last row is empty.
    EXPECT_EQ(ConsoleRow(), 25);
    EXPECT_TRUE(CellShows(0, 0, 'b'));
    EXPECT_TRUE(CellShows(0, 23, 'y'));
    EXPECT_TRUE(CellShows(0, 24, ' '));
    ConsoleWrite(std::string(41, 'x'));
    EXPECT_TRUE(CellShows(0, 23, 'x'));  // 40 on one row, the 41st wrapped after a scroll
    EXPECT_TRUE(CellShows(0, 24, 'x'));
    EXPECT_TRUE(CellShows(1, 24, ' '));
    testing::internal::GetCapturedStdout();
}

}  // namespace
