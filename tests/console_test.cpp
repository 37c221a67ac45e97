// The console: the terminal phase and the 40 x 25 character screen drawn over the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "machine/console.h"
#include "machine/font8x8.h"
#include "machine/utf8_text.h"
#include "machine/video.h"
#include "tests/support/headless_graphics.h"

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
    ConsoleFlush();  // the log is written in batches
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
    ConsoleFlush();
    testing::internal::GetCapturedStdout();
}

// The console's rules drawn one change at a time, straight into a frame: the reference for the
// console, which draws its changes when someone looks at the frame.
struct DirectConsole {
    std::vector<uint8_t> frame;
    int column = 0, row = 0;
    void NextRow() {
        column = 0;
        if (++row == 25) {
            std::memmove(frame.data(), frame.data() + 8 * 320, ScreenBytes - 8 * 320);
            std::memset(frame.data() + ScreenBytes - 8 * 320, 0, 8 * 320);
            row = 24;
        }
    }
    void Write(const std::string& text) {
        for (unsigned char c : text) {
            if (column == 40) NextRow();
            const uint8_t* glyph = FontGlyph(c);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    frame[(row * 8 + y) * 320 + column * 8 + x] = (glyph[y] & (0x80 >> x)) ? 7 : 0;
            ++column;
        }
    }
};

TEST_F(GraphicsConsole, DrawsTheSamePixelsAsDrawingEveryChangeAtOnce) {
    testing::internal::CaptureStdout();
    std::mt19937 random(11);
    DirectConsole direct;
    // A picture under the text, which scrolling moves along.
    for (int i = 0; i < ScreenBytes; ++i) VisibleFrame()[i] = static_cast<uint8_t>(random() % 200 + 50);
    direct.frame.assign(VisibleFrame(), VisibleFrame() + ScreenBytes);
    std::string expectedLog;
    for (int step = 0; step < 20000; ++step) {
        switch (random() % 8) {
            case 0: case 1: case 2: {
                std::string text(random() % 50, ' ');
                for (char& c : text) c = static_cast<char>(random() % 256);
                ConsoleWrite(text);
                direct.Write(text);
                break;
            }
            case 3: case 4:
                ConsoleNewLine();
                direct.NextRow();
                break;
            case 5: {
                const int column = static_cast<int>(random() % 45), row = static_cast<int>(random() % 27);
                ConsoleGotoXY(column, row);
                direct.column = std::clamp(column, 1, 40) - 1;
                direct.row = std::clamp(row, 1, 25) - 1;
                break;
            }
            case 6: {
                // Someone else writes a pixel (the cross does): the text so far is drawn first.
                const int at = static_cast<int>(random() % ScreenBytes);
                VisibleFrame()[at] = static_cast<uint8_t>(255 - VisibleFrame()[at]);
                direct.frame[at] = static_cast<uint8_t>(255 - direct.frame[at]);
                break;
            }
            default:
                if (random() % 16 == 0) {
                    ASSERT_EQ(std::memcmp(VisibleFrame(), direct.frame.data(), ScreenBytes), 0) << step;
                }
                break;
        }
    }
    EXPECT_EQ(std::memcmp(VisibleFrame(), direct.frame.data(), ScreenBytes), 0);
    ConsoleFlush();
    testing::internal::GetCapturedStdout();
}

TEST_F(GraphicsConsole, TheLogHoldsEveryLineInOrderWhenLinesComeInAFlood) {
    testing::internal::CaptureStdout();
    std::string expected;
    for (int i = 0; i < 100000; ++i) {
        ConsoleGotoXY(1, ConsoleRow());
        ConsoleWrite("OBJECT" + std::to_string(i));
        ConsoleWriteLine(" (0)");
        expected += "OBJECT" + std::to_string(i) + " (0)\n";
    }
    ConsoleFlush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

TEST(ConsoleMessages, KeepUtf8AndReplaceControlCharacters) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"/ro/\xC3\xBC" "n\xC3\xAF.png", "/ro/\xC3\xBC" "n\xC3\xAF.png"},           // UTF-8 kept
        {"\xE2\x80\x9C\xF0\x9F\x98\x80\xE2\x80\x9D", "\xE2\x80\x9C\xF0\x9F\x98\x80\xE2\x80\x9D"},
        {"a\x1b[2Jb\x07", "a\xE2\x86\x90[2Jb\xE2\x80\xA2"},                          // C0: glyphs
        {"x\xC2\x9B" "2J", "x\xE2\x94\xAC\xC2\xA2" "2J"},                             // C1 CSI: glyphs of its bytes
        {"\xFF\xC3", "\xC2\xA0\xE2\x94\x9C"},                                         // not UTF-8: glyphs
        {"\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},                               // a surrogate is not UTF-8
        {"\xC0\xAF", "\xE2\x94\x94\xC2\xBB"},                                         // nor an overlong form
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalSafeUtf8(c.in), c.out) << c.in;
    // The console's own code page 437 text.
    EXPECT_EQ(Cp437AsUtf8("\xCD\xCD \x81"), "\xE2\x95\x90\xE2\x95\x90 \xC3\xBC");
}

TEST(ConsoleMessages, ControlCharactersInANameAreFoundInEveryForm) {
    struct Case {
        std::string name;
        bool control;
    };
    const Case cases[] = {
        {"plain.png", false},          {"\xC3\xBC" "ber.png", false},  // UTF-8 letters
        {"caf\xE9.png", false},         {"\xFF\xA0.png", false},        // Latin-1 bytes outside UTF-8
        {"a\tb.png", true},             {"a\x7F.png", true},             // C0, DEL
        {"a\xC2\x85.png", true},        {"a\xC2\x9B" "2J.png", true},   // C1 as UTF-8
        {"a\x85.png", true},            {"a\x9B" "2J.png", true},       // C1 as raw bytes
        {"\xC3\xA9\x80.png", true},     {"\xE2\x82\x9F", false},       // a raw 0x80; U+209F is no control
        {"\xE2\x82", true},             {"\xC2", false},                // a cut sequence: its raw 0x82 is C1
    };
    for (const Case& c : cases) EXPECT_EQ(HasControlCharacter(c.name), c.control) << c.name;
}

}  // namespace
