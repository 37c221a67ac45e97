// The script player: parsing, the poll timing, saving pictures; and the keyboard buffer it fills.
#include <gtest/gtest.h>

#include <memory>

#include "machine/backend_registry.h"
#include "machine/keyboard.h"
#include "frontends/script/script_player.h"
#include "frontends/script/script_reader.h"
#include "system/termination_signals.h"
#include "machine/video.h"
#include "machine/input_events.h"
#include "tests/support/headless_graphics.h"
#include "tests/support/test_support.h"

namespace {

// The caller owns the player through the returned pointer. A refused script is recorded as a
// failure with the parser's message, but the test goes on with an empty pointer, so pass only text
// that parses.
std::unique_ptr<Backend> Player(const std::string& text) {
    std::string message;
    Backend* player = CreateScriptPlayerFromText(text, message);
    EXPECT_NE(player, nullptr) << message;
    return std::unique_ptr<Backend>(player);
}

// One poll of the view loop: the input taken, then the mouse read.
void Poll(Backend& player, uint16_t& buttons, uint16_t& column, uint16_t& row) {
    player.TakeInput();
    player.ReadMouse(buttons, column, row);
}

// Reads until nothing is counted as waiting. An extended key comes out as two values, 0 and then
// its scan code, and still counts as waiting between them, so the pair is never split. The count
// is checked before each read because ReadKey on an empty buffer makes the selected player run on.
std::vector<int> DrainKeys() {
    std::vector<int> keys;
    while (KeyBufferUsed() > 0) keys.push_back(ReadKey());
    return keys;
}

TEST(ScriptPlayer, MalformedLinesNameTheLineTheWordAndWhatWasExpected) {
    const std::string mouse = "mouse needs X Y [B]: X and Y from 0 to 65535, B from 0 to 7";
    const std::string key = "key needs K [K ...]: each a character from ! to ~";
    const std::string save = "save needs FILE: one path without blanks or control characters";
    const std::string view = "view needs AZ EL DIST [FOCAL]: decimal numbers";
    const std::string release = "release takes no words";
    const std::string open = "open needs FILE: one path without blanks or control characters";
    const std::string unknown = "the commands are mouse, key, save, view, release, open, reload, reset and fit";
    struct Case {
        std::string line, problem, expected;
    };
    const Case cases[] = {
        {"mouse 1", "Y is missing", mouse},
        {"mouse", "X is missing", mouse},
        {"mouse 1 2 3 4", "'4' is one word too many", mouse},
        {"mouse 65536 0", "cannot read '65536' as X", mouse},
        {"mouse 1 2 8", "cannot read '8' as B", mouse},
        {"mouse -1 2", "cannot read '-1' as X", mouse},
        {"mouse 1 2 x", "cannot read 'x' as B", mouse},
        {"mouse 1 +2", "cannot read '+2' as Y", mouse},
        {"mouse 1 00000000000000000000065536", "cannot read '00000000000000000000065536' as Y", mouse},
        {"mouse 1 2 # 3 4 is a comment; 5 is not", "", ""},
        {"key", "no key is given", key},
        {"key # only a comment", "no key is given", key},
        {"key ab", "cannot read 'ab' as a key", key},
        {"key code:256", "cannot read 'code:256' as a key", key},
        {"key scan:", "cannot read 'scan:' as a key", key},
        {"key code:-1", "cannot read 'code:-1' as a key", key},
        {"key left left left nope", "cannot read 'nope' as a key", key},
        {"key PageDn", "cannot read 'PageDn' as a key", key},
        {"key F12", "'F12' is one of the window's own keys (a script saves a picture with save FILE)", key},
        {"key print", "'print' is one of the window's own keys", key},
        {"key f11", "'f11' is one of the window's own keys", key},
        {"save", "FILE is missing", save},
        {"save a b", "'b' is one word too many", save},
        {"save #a.png", "FILE is missing", save},
        {std::string("save a\0b.png", 12), "cannot read 'a\\x00b.png' as a path", save},
        {"save a\x01" "b.png", "cannot read 'a\\x01b.png' as a path", save},
        {"save a\x7f" "b.png", "cannot read 'a\\x7fb.png' as a path", save},
        {"save a\rb.png", "cannot read 'a\\x0db.png' as a path", save},
        {"save a\xC2\x85" "b.png", "cannot read 'a\\xc2\\x85b.png' as a path", save},
        {"save \xC2\x9B" "b.png", "cannot read '\\xc2\\x9bb.png' as a path", save},
        {"save \xC2\xA0" "b.png", "", ""},
        {"view 1 2", "DIST is missing", view},
        {"view", "AZ is missing", view},
        {"view 1 2 3 4 5", "'5' is one word too many", view},
        {"view 1 x 3", "cannot read 'x' as EL", view},
        {"view 1 2 3 1e3", "cannot read '1e3' as FOCAL", view},
        {"view 1 2 1000001", "cannot read '1000001' as DIST", view},
        {"view 1.2.3 2 3", "cannot read '1.2.3' as AZ", view},
        {"view - 2 3", "cannot read '-' as AZ", view},
        {"view 1 2 .", "cannot read '.' as DIST", view},
        {"release 1", "'1' is one word too many", release},
        {"open", "FILE is missing", open},
        {"open a b", "'b' is one word too many", open},
        {"open a\x01" "b.asc", "cannot read 'a\\x01b.asc' as a path", open},
        {"open a.asc # a comment", "", ""},
        {"reload now", "'now' is one word too many", "reload takes no words"},
        {"reset 1 6 60", "'1' is one word too many", "reset takes no words"},
        {"fit x", "'x' is one word too many", "fit takes no words"},
        {"Reload", "unknown command 'Reload'", unknown},
        {"Mouse 1 2", "unknown command 'Mouse'", unknown},
        {"click 1 2", "unknown command 'click'", unknown},
    };
    for (const Case& c : cases) {
        std::string message;
        Backend* player = CreateScriptPlayerFromText("# comment\n\n" + c.line + "\n", message);
        if (c.problem.empty()) {
            EXPECT_NE(player, nullptr) << c.line << ": " << message;
        } else {
            EXPECT_EQ(player, nullptr) << c.line;
            EXPECT_EQ(message.rfind("line 3: " + c.problem, 0), 0u) << c.line << ": " << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.line << ": " << message;
        }
        delete player;
    }
}

// Key names in any case, with the help's and the desktop's spellings; a character key keeps its case.
TEST(ScriptPlayer, KeyNamesReadInAnyCaseWithTheirOtherSpellings) {
    struct Case {
        const char* words;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"Left LEFT left", {0, 75, 0, 75, 0, 75}},
        {"PgDn pagedown PageDown Next", {0, 81, 0, 81, 0, 81, 0, 81}},
        {"PgUp PageUp Prior", {0, 73, 0, 73, 0, 73}},
        {"Delete Del DEL", {0, 83, 0, 83, 0, 83}},
        {"Insert Ins", {0, 82, 0, 82}},
        {"Home End Up Down Right", {0, 71, 0, 79, 0, 72, 0, 80, 0, 77}},
        {"plus minus Plus asterisk slash comma period", {'+', '-', '+', '*', '/', ',', '.'}},
        {"Esc Escape Enter Return Space Tab BackSpace", {27, 27, 13, 13, 32, 9, 8}},
        {"F1 f5 F10", {0, 59, 0, 63, 0, 68}},
        {"a A code:35 Code:35 SCAN:72", {'a', 'A', '#', '#', 0, 72}},
    };
    for (const Case& c : cases) {
        ResetKeyboard();
        auto player = Player(std::string("key ") + c.words + "\n");
        uint16_t b, x, y;
        Poll(*player, b, x, y);
        EXPECT_EQ(DrainKeys(), c.keys) << c.words;
    }
    ResetKeyboard();
}

// A word starting with # ends the line, after any command; a # inside a word is part of it.
TEST(ScriptPlayer, AHashWordAfterACommandStartsAComment) {
    ResetKeyboard();
    const std::string dir = TempDirForTest();
    auto player = Player("mouse 1 2 1 # turn it\nkey left # and a little more\nsave " + dir +
                         "/a#b.png #the picture\nmouse 3 4\t#\n");
    uint16_t b, x, y;
    Poll(*player, b, x, y);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    Poll(*player, b, x, y);
    EXPECT_EQ(DrainKeys(), (std::vector<int>{0, 75}));
    OpenHeadlessGraphicsForTest();
    Poll(*player, b, x, y);
    IndexedPng png;
    EXPECT_TRUE(ReadIndexedPng(dir + "/a#b.png", png));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(b, 0);
    ResetKeyboard();
}

// A view line hands its numbers to the view loop and ends the poll as a mouse line does; release
// lets the buttons go where the mouse is; open, reload, reset and fit are posted as they are, each
// ending the poll. All are kept alike from a file and from standard input.
TEST(ScriptPlayer, ViewAndReleaseLines) {
    ResetKeyboard();
    ResetInputEvents();
    const std::string dir = TempDirForTest();
    const std::string text =
        "mouse 7 8 3\nview 90 -30.5 +60.25 200\nrelease\nview -0.5 0 1000000\nopen a.asc\nreload\nreset\nfit\n";
    const std::string path = WriteFileForTest(dir + "/s.txt", text);
    for (int from = 0; from < 2; ++from) {
        SCOPED_TRACE(from == 0 ? "text" : "file");
        std::string message;
        std::unique_ptr<Backend> player(from == 0 ? CreateScriptPlayerFromText(text, message)
                                                  : CreateScriptPlayer(path, message));
        ASSERT_NE(player, nullptr) << message;
        uint16_t b, x, y;
        Poll(*player, b, x, y);
        EXPECT_EQ(b, 3);
        EXPECT_FALSE(InputEventWaiting());
        Poll(*player, b, x, y);  // the view line: the buttons stay held
        EXPECT_EQ(b, 3);
        InputEvent r;
        ASSERT_TRUE(TakeInputEvent(r));
        EXPECT_EQ(r.kind, InputEvent::ScriptView);
        EXPECT_EQ(r.azimuth, 90.0f);
        EXPECT_EQ(r.elevation, -30.5f);
        EXPECT_EQ(r.distance, 60.25f);
        EXPECT_TRUE(r.focalGiven);
        EXPECT_EQ(r.focal, 200.0f);
        EXPECT_FALSE(InputEventWaiting());
        Poll(*player, b, x, y);  // release
        EXPECT_EQ(b, 0);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        EXPECT_FALSE(InputEventWaiting());
        Poll(*player, b, x, y);
        ASSERT_TRUE(TakeInputEvent(r));
        EXPECT_EQ(r.azimuth, -0.5f);
        EXPECT_EQ(r.distance, 1000000.0f);
        EXPECT_FALSE(r.focalGiven);
        const InputEvent::Kind kinds[] = {InputEvent::ScriptOpen, InputEvent::ScriptReload, InputEvent::ScriptReset,
                                          InputEvent::ScriptFit};
        for (InputEvent::Kind kind : kinds) {
            EXPECT_EQ(KeyBufferUsed(), 0);
            Poll(*player, b, x, y);
            ASSERT_TRUE(TakeInputEvent(r));
            EXPECT_EQ(r.kind, kind);
            if (kind == InputEvent::ScriptOpen) {
                EXPECT_EQ(r.path, "a.asc");
            }
            EXPECT_FALSE(InputEventWaiting());
        }
        EXPECT_EQ(KeyBufferUsed(), 1);  // the script is used up: Escape
        ResetKeyboard();
    }
    ResetInputEvents();
}

// A key the program claims is posted as a key event in its turn: once the keys before it have been
// read, and before the keys after it go in; no later line runs while it waits. Unclaimed, the same
// key is the PC's extended key.
TEST(ScriptPlayer, AClaimedKeyIsPostedInItsTurn) {
    ResetKeyboard();
    ResetInputEvents();
    SetKeyClaim([](InputKey key, uint8_t) { return key == InputKey::F2; });
    auto player = Player("key a F2 b F4\nmouse 1 2\n");
    uint16_t b, x, y;
    Poll(*player, b, x, y);
    EXPECT_EQ(KeyBufferUsed(), 1);
    EXPECT_FALSE(InputEventWaiting());
    EXPECT_EQ(ReadKey(), 'a');
    player->RefillKeyboard();  // as a read of the empty buffer does: F2, and nothing after it
    EXPECT_EQ(KeyBufferUsed(), 0);
    InputEvent event;
    ASSERT_TRUE(InputEventWaiting());
    Poll(*player, b, x, y);  // F2 not taken yet: the mouse line waits
    EXPECT_EQ(x, 0);
    ASSERT_TRUE(TakeInputEvent(event));
    EXPECT_EQ(event.kind, InputEvent::KeyDown);
    EXPECT_EQ(event.key, InputKey::F2);
    EXPECT_EQ(event.modifiers, 0);
    EXPECT_FALSE(event.repeat);
    player->RefillKeyboard();
    EXPECT_EQ(DrainKeys(), (std::vector<int>{'b', 0, 62}));
    Poll(*player, b, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_FALSE(InputEventWaiting());
    EXPECT_EQ(DrainKeys(), (std::vector<int>{27}));  // used up

    SetKeyClaim(nullptr);
    auto unclaimed = Player("key F2\n");
    Poll(*unclaimed, b, x, y);
    EXPECT_FALSE(InputEventWaiting());
    EXPECT_EQ(DrainKeys(), (std::vector<int>{0, 60}));
    ResetKeyboard();
}

TEST(ScriptPlayer, NumbersMayHaveAnyNumberOfLeadingZeros) {
    ResetKeyboard();
    auto player = Player("mouse 0065535 000000000000000000000000258 0000004\nkey code:00000000065 scan:0000075\n");
    uint16_t b, x, y;
    Poll(*player, b, x, y);
    EXPECT_EQ(x, 65535);
    EXPECT_EQ(y, 258);
    EXPECT_EQ(b, 4);
    Poll(*player, b, x, y);
    EXPECT_EQ(DrainKeys(), (std::vector<int>{65, 0, 75}));
    ResetKeyboard();
}

TEST(ScriptPlayer, TooLongLinesAreRefused) {
    std::string message;
    // The comment line is two characters over the cap, for its "# ". Being a comment does not
    // exempt it, and the valid line before it does not save the script.
    Backend* player = CreateScriptPlayerFromText("mouse 1 2\n# " + std::string(MaxScriptLineLength, 'x') + "\n", message);
    EXPECT_EQ(player, nullptr);
    EXPECT_EQ(message, "line 2: longer than 65536 characters");
    // A line of exactly the cap is fine.
    player = CreateScriptPlayerFromText("#" + std::string(MaxScriptLineLength - 1, 'x') + "\nmouse 1 2", message);
    EXPECT_NE(player, nullptr) << message;
    delete player;
}

TEST(ScriptPlayer, AcceptsBlanksTabsCrAndComments) {
    std::string message;
    // Parsing alone is tested: no poll is made, so the save line writes nothing. The text mixes CR
    // LF and LF line ends, has a line with only a tab, and its last line has no line end.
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
    Poll(*player, b, x, y);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(KeyBufferUsed(), 0);
    Poll(*player, b, x, y);  // the key line
    EXPECT_EQ(b, 1);             // the mouse state stays
    EXPECT_EQ(KeyBufferUsed(), 2);  // two keys: 'a' and the extended Up
    Poll(*player, b, x, y);  // keys waiting: no line runs
    EXPECT_EQ(x, 10);
    EXPECT_EQ(DrainKeys(), (std::vector<int>{'a', 0, 72}));
    Poll(*player, b, x, y);  // the last line, then the script is used up: Escape
    EXPECT_EQ(b, 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(DrainKeys(), (std::vector<int>{27}));
    Poll(*player, b, x, y);  // used up: Escape at every poll with an empty buffer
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
    Poll(*player, b, x, y);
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

TEST(Keyboard, HoldsSixteenKeysAnExtendedKeyCountingAsOne) {
    ResetKeyboard();
    // The scan codes run from 71 to 83 and start over, so the first key in is 71, the one read
    // back below. These 15 and the 'z' make 16 keys, though they are 31 values to read.
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(PushKey(static_cast<uint8_t>(71 + i % 13), true));
    EXPECT_TRUE(PushKey('z', false));
    EXPECT_FALSE(PushKey('!', false));  // full: dropped
    EXPECT_FALSE(PushKey(72, true));
    EXPECT_EQ(KeyBufferUsed(), 16);
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(KeyBufferUsed(), 16);  // the scan code still waits in its place
    EXPECT_EQ(ReadKey(), 71);
    EXPECT_EQ(KeyBufferUsed(), 15);
    // Only the scan code's read freed a place; after the 0 alone the buffer was still full.
    EXPECT_TRUE(PushKey('!', false));  // room again
    ResetKeyboard();
    EXPECT_FALSE(KeyPressed());
    // A close request needs no key in the buffer: it makes KeyPressed true and reads as Escape.
    RequestClose();
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 27);
    ResetKeyboard();
}

TEST(ScriptPlayer, EveryKeyOfALongKeyLineArrives) {
    ResetKeyboard();
    std::string line = "key";
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) {
        line += i % 2 ? " left" : " a";
        if (i % 2) {
            expected.push_back(0);
            expected.push_back(75);
        } else {
            expected.push_back('a');
        }
    }
    auto player = Player(line + "\nmouse 9 9\n");
    SelectBackend(player.release());
    uint16_t b, x, y;
    std::vector<int> got;
    // One key a turn, as the view loop takes them; the buffer is topped up at every poll.
    for (int turn = 0; turn < 100 && got.size() < expected.size(); ++turn) {
        Poll(*ActiveBackend(), b, x, y);
        EXPECT_LE(KeyBufferUsed(), KeyBufferSize);
        if (KeyPressed()) {
            const int key = ReadKey();
            got.push_back(key);
            if (key == 0) got.push_back(ReadKey());
        }
    }
    EXPECT_EQ(got, expected);
    Poll(*ActiveBackend(), b, x, y);  // only now the next line runs
    EXPECT_EQ(x, 9);
    SelectBackend(nullptr);
    ResetKeyboard();
}

TEST(ScriptPlayer, AReadAfterALoneZeroWaitsForTheNextKeyLine) {
    ResetKeyboard();
    Backend* player = Player("key code:0\nmouse 3 4 1\nkey code:75 b\nmouse 5 5\n").release();
    SelectBackend(player);
    uint16_t b, x, y;
    Poll(*player, b, x, y);
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 75);  // waited: ran the mouse line and took the key line after it
    Poll(*player, b, x, y);
    EXPECT_EQ(x, 3);           // the mouse line ran on the way
    EXPECT_EQ(b, 1);
    EXPECT_EQ(ReadKey(), 'b');
    EXPECT_EQ(ReadKey(), 27);  // nothing waiting: the last line runs, then the used-up script reads as Escape
    Poll(*player, b, x, y);
    EXPECT_EQ(x, 5);
    SelectBackend(nullptr);
    ResetKeyboard();
}

// A 6-bit level becomes four times itself plus its top two bits, so the full range is reached: 63
// gives 252 + 3 = 255, 51 gives 204 + 3 = 207, and 15 gives 60 with nothing added.
TEST(DacLevels, ExpandToEightBits) {
    EXPECT_EQ(ExpandDacLevel(0), 0);
    EXPECT_EQ(ExpandDacLevel(63), 255);
    EXPECT_EQ(ExpandDacLevel(15), 60);
    EXPECT_EQ(ExpandDacLevel(32), 130);
    EXPECT_EQ(ExpandDacLevel(51), 207);
}

}  // namespace
