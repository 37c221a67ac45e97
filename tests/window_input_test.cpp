// The window's input end to end: the mouse and the keyboard of a virtual X server (xdotool) act as the
// same input does in the script player, the held key repeats, and the window's own keys (the help,
// the first view, fitting) do what they say.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/window_programs.h"

namespace {

// A gesture with the real mouse or keyboard, and the same input written as a script (one key a line:
// a line's keys go into the 16-byte keyboard buffer at once).
// The script line of the first view at the distance that wheel notches give: a tenth nearer for
// each notch away from the user, back by the same share for one towards the user (the distance kept
// as a float between notches, as the viewer keeps it).
std::string WheelView(std::initializer_list<int> notches) {
    float distance = 60.0f;
    for (int n : notches)
        distance = static_cast<float>(n > 0 ? distance * 0.9L : distance / 0.9L);
    char line[64];
    std::snprintf(line, sizeof line, "view 1 6 %.9g\n", static_cast<double>(distance));
    return line;
}
const std::string WheelNearer = WheelView({1, 1, 1, -1});
const std::string WheelFarther = WheelView({-1, -1});

struct Gesture {
    const char* name;
    // xdotool chains, each one drawn before the next is sent; "@c,r" is replaced by a mousemove to
    // frame column c, row r.
    std::vector<std::vector<std::string>> steps;
    const char* script;
};

const Gesture Gestures[] = {
    {"LeftDragTurnsTheObject",
     {{"@100,50", "mousedown", "1"}, {"@37,111"}, {"mouseup", "1"}},
     "mouse 100 50 1\nmouse 37 111 1\nmouse 37 111 0\n"},
    {"LeftDragPastTheWindowIsHeldAtTheEdge",
     {{"@200,150", "mousedown", "1"}, {"mousemove_relative", "--", "400", "300"}, {"mouseup", "1"}},
     "mouse 200 150 1\nmouse 319 199 1\nmouse 319 199 0\n"},
    {"RightButtonMovesTheLight",
     {{"@215,40", "mousedown", "3"}, {"mouseup", "3"}},
     "mouse 215 40 2\nmouse 215 40 0\n"},
    {"MiddleButtonMovesTheCentre",
     {{"@100,130", "mousedown", "2"}, {"mouseup", "2"}},
     "mouse 100 130 4\nmouse 100 130 0\n"},
    {"BothButtonsSetDistanceAndFocalLength",
     {{"@90,20", "mousedown", "1"}, {"mousedown", "3"}, {"mouseup", "3"}, {"mouseup", "1"}},
     "mouse 90 20 1\nmouse 90 20 3\nmouse 90 20 1\nmouse 90 20 0\n"},
    // At most 15 keys a step: the 16-byte keyboard buffer holds them all, however slowly the loop
    // reads them (one key a turn), so none is dropped. F1, a key of the window's own, comes alone:
    // the window shows the help once the view loop has taken the key, and a key that came with it
    // in one poll would reach the keyboard buffer instead of taking the help away.
    {"KeysArriveAsTheLoopReadsThem",
     {{"key", "Left", "Left", "Up", "Delete", "End", "minus", "minus", "slash", "1", "8", "3", "Right", "Home", "Next"},
      {"key", "Down", "plus", "asterisk", "period", "period", "comma", "Prior", "Insert"},
      {"key", "F1"},
      {"key", "a", "Tab", "BackSpace", "Return"}},
     "key left\nkey left\nkey up\nkey del\nkey end\nkey -\nkey -\nkey /\nkey 1\nkey 8\nkey 3\nkey right\n"
     "key home\nkey pgdn\nkey down\nkey +\nkey *\nkey .\nkey .\nkey ,\nkey pgup\nkey ins\nkey scan:59\nkey a\n"
     "key code:9\nkey code:8\nkey enter\n"},
    {"KeypadWithNumLockOffNavigates",
     {{"key", "KP_Left", "KP_Up", "KP_Home", "KP_End", "KP_Delete", "KP_Next", "KP_Add", "KP_Subtract", "KP_Multiply",
       "KP_Divide"}},
     "key left\nkey up\nkey home\nkey end\nkey del\nkey pgdn\nkey +\nkey -\nkey *\nkey /\n"},
    // The wheel (X buttons 4 and 5): a notch away from the user a tenth of the distance nearer, one
    // towards the user as much farther.
    {"WheelChangesTheDistanceInProportion",
     {{"@160,100"}, {"click", "--repeat", "3", "4"}, {"click", "5"}},
     WheelNearer.c_str()},
    {"WheelTowardsTheUser",
     {{"@30,180"}, {"click", "--repeat", "2", "5"}},
     WheelFarther.c_str()},
    // With Num Lock on, the keypad's keys 1, 8, 9 and the decimal point (named here by their
    // Num Lock off meanings, which xdotool sends without Shift) give their digits.
    {"KeypadWithNumLockOnGivesDigits",
     {{"key", "Num_Lock", "KP_End", "KP_Up", "KP_Prior", "KP_Add", "KP_Delete", "Num_Lock"}},
     "key 1\nkey 8\nkey 9\nkey +\nkey .\n"},
};

// One gesture in one program.
class WindowGestureTest : public WindowFixture, public ::testing::WithParamInterface<std::tuple<Program, int>> {
protected:
    const Program& TheProgram() const override { return std::get<0>(GetParam()); }
    const Gesture& TheGesture() const { return Gestures[std::get<1>(GetParam())]; }
};

std::string GestureName(const ::testing::TestParamInfo<std::tuple<Program, int>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + Gestures[std::get<1>(info.param)].name;
}

TEST_P(WindowGestureTest, ActsAsInTheScriptPlayer) {
    const Gesture& g = TheGesture();
    const IndexedPng firstView = ScriptPicture("");
    StartViewer();
    for (const std::vector<std::string>& step : g.steps) {
        std::vector<std::string> words;
        for (const std::string& w : step) {
            if (w[0] == '@') {
                int c = 0, r = 0;
                std::sscanf(w.c_str(), "@%d,%d", &c, &r);
                const std::vector<std::string> move = At(c, r);
                words.insert(words.end(), move.begin(), move.end());
            } else {
                words.push_back(w);
            }
        }
        Xdo(words);
        Settle();
    }
    Capture(g.name);
    const IndexedPng seen = SaveWithKey("Print", "velaro-0001.png");
    ExpectSamePicture(seen, ScriptPicture(g.script));
    // Every gesture here changes the picture.
    EXPECT_NE(seen.pixels, firstView.pixels);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowGestureTest,
                         ::testing::Combine(::testing::ValuesIn(Programs),
                                            ::testing::Range(0, static_cast<int>(std::size(Gestures)))),
                         GestureName);

class WindowInputTest : public ProgramWindowTest {};

TEST_P(WindowInputTest, HeldKeyRepeatsAsTheDesktopRepeatsIt) {
    StartViewer();
    // The key is held down for a second and a half of the X server's time (xdotool's own pause between
    // the press and the release): the server repeats it meanwhile, after 660 ms, 25 times a second.
    Xdo({"keydown", "Left", "sleep", "1.5", "keyup", "Left"});
    const IndexedPng seen = SaveWithKey("Print", "velaro-0001.png");
    ASSERT_EQ(seen.width, 320);
    // The pictures after 1, 2, ... Left keys, from one script run.
    constexpr int MostKeys = 100;
    const std::string dir = TempDirForTest();
    std::string script;
    for (int n = 1; n <= MostKeys; ++n) script += "key left\nsave left" + std::to_string(n) + ".png\n";
    WriteFileForTest(dir + "/input.txt", script);
    ASSERT_EQ(RunProgram(TheProgram().exe, {"--script", dir + "/input.txt"}, "", dir).exitCode, 0);
    int matching = 0;
    for (int n = 1; n <= MostKeys && matching == 0; ++n) {
        IndexedPng after;
        ASSERT_TRUE(ReadIndexedPng(dir + "/left" + std::to_string(n) + ".png", after));
        if (after.pixels == seen.pixels) matching = n;
    }
    // The desktop's repeat gave the held key several times (how many the loop took of them depends on
    // how fast it reads: the keyboard buffer keeps 16).
    EXPECT_GE(matching, 2) << "the held key did not repeat (0: no number of Left keys fits)";
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowInputTest, F1ShowsTheHelpOverThePictureAndTakesItAwayAgain) {
    StartViewer({});  // the default scale, 3
    Xdo({"mousemove", "--window", Id(), "480", "360"});
    // Once the start's notice (no file given) has gone.
    const IndexedPng frame = ScriptPicture("");
    const Shot before = ScreenshotWithoutNotices("before");
    ASSERT_EQ(CompareWithFrame(before, WithCross(frame, 160, 100)).wrong, 0) << "the help is shown";
    for (const char* closing : {"F1", "Left", "a"}) {
        SCOPED_TRACE(closing);
        Xdo({"key", "F1"});
        const Shot help = Screenshot(std::string("help-") + closing);
        // A page of white text on a dark band over the top of the picture.
        long white = 0, changed = 0;
        for (size_t i = 0; i < help.pixels.size(); ++i) {
            white += help.pixels[i] == 0xFFFFFFu;
            changed += help.pixels[i] != before.pixels[i];
        }
        EXPECT_GT(white, 5000) << "no help text";
        EXPECT_GT(changed, 20000);
        // F1, or any key, takes it away: the window is exactly as it was; the key does nothing else.
        Xdo({"key", closing});
        EXPECT_EQ(Screenshot(std::string("after-") + closing).pixels, before.pixels);
    }
    ExpectSamePicture(SaveWithKey("Print", "velaro-0001.png"), frame);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowInputTest, TheWindowsOwnKeysBringBackTheFirstViewAndFit) {
    // A 3D Studio ASCII file in its own units is not fitted; F3 fits it as --fit does, F2 brings
    // back the first view.
    meshFile_ = WriteFileForTest(dir_ + "/big.asc", TriangleMesh(900));
    titleScene_ = "big.asc";
    StartViewer();
    const IndexedPng first = ScriptPicture("");
    Xdo({"key", "Left", "Up", "minus"});
    const IndexedPng moved = SaveWithKey("Print", "velaro-0001.png");
    EXPECT_NE(moved.pixels, first.pixels);
    Xdo({"key", "F2"});
    ExpectSamePicture(SaveWithKey("Print", "velaro-0002.png"), first);
    Xdo({"key", "F3"});
    ASSERT_TRUE(WaitFor([&] { return viewer_.Err().find("fitting " + meshFile_) != std::string::npos; }));
    const std::string dir = TempDirForTest();
    WriteFileForTest(dir + "/s.txt", "save fitted.png\n");
    ASSERT_EQ(RunProgram(TheProgram().exe, {"--fit", "--script", dir + "/s.txt", meshFile_}, "", dir).exitCode, 0);
    IndexedPng fitted;
    ASSERT_TRUE(ReadIndexedPng(dir + "/fitted.png", fitted));
    EXPECT_NE(fitted.pixels, first.pixels);
    ExpectSamePicture(SaveWithKey("Print", "velaro-0003.png"), fitted);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowInputTest, F2BringsBackTheEyeStepTheCommandLineGave) {
    if (std::string(TheProgram().name) != "stereo") GTEST_SKIP() << "velaro-mono has no eye step";
    meshFile_ = std::string(VELARO_SOURCE_DIR) + "/samples/torus.asc";
    titleScene_ = "torus.asc";
    StartViewer({"--scale", "2", "--eye-step", "3"});
    // Eye step 3 at start: what the default start gives after two full stops.
    const IndexedPng first = SaveWithKey("Print", "velaro-0001.png");
    ExpectSamePicture(first, ScriptPicture("key . .\n"));
    Xdo({"key", "period", "period"});
    EXPECT_NE(SaveWithKey("Print", "velaro-0002.png").pixels, first.pixels);
    Xdo({"key", "F2"});
    ExpectSamePicture(SaveWithKey("Print", "velaro-0003.png"), first);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowInputTest, F4TurnsAnImportedModelAtOnceAndTheNextStartKeepsTheTurn) {
    // A state folder of the test's own, which the viewer and the script runs inherit.
    setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    // A tall box along +y, as an OBJ file stands it; turned to +Z it points at the eye.
    meshFile_ = WriteFileForTest(dir_ + "/tall.obj",
                                 "v 0 0 0\nv 1 0 0\nv 1 4 0\nv 0 4 0\nv 0 0 1\nv 1 0 1\nv 1 4 1\nv 0 4 1\n"
                                 "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n");
    titleScene_ = "tall.obj";
    const IndexedPng standing = ScriptPicture("");
    StartViewer();
    Xdo({"key", "F4"});
    ASSERT_TRUE(WaitFor([&] { return viewer_.Err().find("up axis +Z, remembered for this file") != std::string::npos; }));
    const IndexedPng turned = SaveWithKey("Print", "velaro-0001.png");
    EXPECT_NE(turned.pixels, standing.pixels);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
    // The next start shows the file turned, as --up +Z does; the choice is in the state folder.
    ExpectSamePicture(turned, ScriptPicture(""));
    EXPECT_NE(ReadFileForTest(dir_ + "/state/velaro/up-axes").find("+Z "), std::string::npos);
    unsetenv("XDG_STATE_HOME");
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowInputTest, ::testing::ValuesIn(Programs), ProgramName);

}  // namespace
