// The script player: parsing, the poll timing, saving pictures; and the keyboard buffer it fills.
#include <gtest/gtest.h>

#include <memory>

#include "platform/script_player.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/headless_graphics.h"
#include "tests/test_support.h"

namespace {

std::unique_ptr<Backend> Player(const std::string& text) {
    std::string message;
    Backend* player = CreateScriptPlayerFromText(text, message);
    EXPECT_NE(player, nullptr) << message;
    return std::unique_ptr<Backend>(player);
}

std::vector<int> DrainKeys() {
    std::vector<int> keys;
    while (KeyBufferUsed() > 0) keys.push_back(ReadKey());
    return keys;
}

TEST(ScriptPlayer, MalformedLinesAreNamedByNumber) {
    const char* bad[] = {
        "mouse 1",          "mouse 1 2 3 4",   "mouse 65536 0",  "mouse 1 2 8",   "mouse -1 2",
        "mouse 1 2 x",      "key",             "key ab",         "key code:256",  "key scan:",
        "key ESC",          "save",            "save a b",       "Mouse 1 2",     "click 1 2",
        "mouse +1 2",       "key code:-1",
    };
    for (const char* line : bad) {
        std::string message;
        Backend* player = CreateScriptPlayerFromText(std::string("# comment\n\n") + line + "\n", message);
        EXPECT_EQ(player, nullptr) << line;
        EXPECT_NE(message.find("line 3"), std::string::npos) << line << ": " << message;
    }
}

TEST(ScriptPlayer, AcceptsBlanksTabsCrAndComments) {
    std::string message;
    Backend* player =
        CreateScriptPlayerFromText("  # note\r\n\t\r\nmouse\t1  2 7\r\nkey + - * / , . 9 a Z code:0 scan:255\r\n"
                                   "key esc enter space up down left right home end pgup pgdn ins del\n"
                                   "save out.png",
                                   message);
    EXPECT_NE(player, nullptr) << message;
    delete player;
}

TEST(ScriptPlayer, EachPollRunsUpToOneMouseOrKeyLine) {
    ResetKeyboard();
    auto player = Player("mouse 10 20 1\nkey a up\nmouse 5 6\n");
    uint16_t b, x, y;
    player->ReadMouse(b, x, y);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(KeyBufferUsed(), 0);
    player->ReadMouse(b, x, y);  // the key line
    EXPECT_EQ(b, 1);             // the mouse state stays
    EXPECT_EQ(KeyBufferUsed(), 3);
    player->ReadMouse(b, x, y);  // keys waiting: no line runs
    EXPECT_EQ(x, 10);
    EXPECT_EQ(DrainKeys(), (std::vector<int>{'a', 0, 72}));
    player->ReadMouse(b, x, y);  // the last line, then the script is used up: Escape
    EXPECT_EQ(b, 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(DrainKeys(), (std::vector<int>{27}));
    player->ReadMouse(b, x, y);  // used up: Escape at every poll with an empty buffer
    EXPECT_EQ(DrainKeys(), (std::vector<int>{27}));
}

TEST(ScriptPlayer, SaveRunsAsItComesAndWritesTheVisibleFrame) {
    OpenHeadlessGraphicsForTest();
    const std::string dir = TempDirForTest();
    uint8_t* frame = VisibleFrame();
    for (int i = 0; i < ScreenBytes; ++i) frame[i] = static_cast<uint8_t>(i % 251);
    WriteDacEntry(3, 63, 32, 1);
    auto player = Player("save " + dir + "/a.png\nmouse 1 1\nsave " + dir + "/b.png\n");
    uint16_t b, x, y;
    player->ReadMouse(b, x, y);
    IndexedPng png;
    ASSERT_TRUE(ReadIndexedPng(dir + "/a.png", png));
    EXPECT_FALSE(ReadIndexedPng(dir + "/b.png", png));  // not yet: the mouse line ended the poll
    ASSERT_TRUE(ReadIndexedPng(dir + "/a.png", png));
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 200);
    EXPECT_EQ(png.colourType, 3);
    EXPECT_EQ(png.bitDepth, 8);
    ASSERT_EQ(png.palette.size(), 768u);
    EXPECT_EQ(png.palette[9], 255);  // 63 -> 255
    EXPECT_EQ(png.palette[10], 130); // 32 -> 128 | 2
    EXPECT_EQ(png.palette[11], 4);   // 1 -> 4
    for (int i = 0; i < ScreenBytes; i += 97) ASSERT_EQ(png.pixels[i], i % 251);
    ResetKeyboard();
}

TEST(Keyboard, HoldsSixteenBytesAndKeepsExtendedKeysWhole) {
    ResetKeyboard();
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(PushKey(static_cast<uint8_t>('a' + i), false));
    EXPECT_FALSE(PushKey(72, true));  // needs two bytes, one is free
    EXPECT_TRUE(PushKey('z', false));
    EXPECT_FALSE(PushKey('!', false));
    EXPECT_EQ(KeyBufferUsed(), 16);
    EXPECT_EQ(ReadKey(), 'a');
    ResetKeyboard();
    EXPECT_FALSE(KeyPressed());
    RequestClose();
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 27);
    ResetKeyboard();
}

TEST(DacLevels, ExpandToEightBits) {
    EXPECT_EQ(ExpandDacLevel(0), 0);
    EXPECT_EQ(ExpandDacLevel(63), 255);
    EXPECT_EQ(ExpandDacLevel(15), 60);
    EXPECT_EQ(ExpandDacLevel(32), 130);
    EXPECT_EQ(ExpandDacLevel(51), 207);
}

}  // namespace
