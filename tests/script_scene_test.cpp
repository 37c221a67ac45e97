// A script's scene commands (open, reload, reset, fit) and the window's keys F2, F3 and F5 in a key
// line, against the pictures a plain start with the file, or with --fit, gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

const std::string Stereo = VELARO_STEREO_EXE;
const std::string Samples = std::string(VELARO_SOURCE_DIR) + "/samples/";

struct Shown {
    IndexedPng picture;
    RunResult run;
};

// Runs the program with the script (its last line saves the picture) and the arguments; the scene
// is the box scene when no file is named (the prompt is answered with an empty line). Through
// standard input when `piped`, else from a file.
Shown RunScript(const std::vector<std::string>& files, const std::string& script, bool piped = false) {
    const std::string dir = TempDirForTest();
    const std::string text = script + "save " + dir + "/p.png\n";
    std::vector<std::string> args = {"--script", piped ? "-" : WriteFileForTest(dir + "/s.txt", text)};
    args.insert(args.end(), files.begin(), files.end());
    Shown shown;
    shown.run = RunProgram(Stereo, args, piped ? text : "\n");
    EXPECT_TRUE(ReadIndexedPng(dir + "/p.png", shown.picture)) << script << "\n" << shown.run.err;
    return shown;
}

bool Same(const IndexedPng& a, const IndexedPng& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels && a.palette == b.palette;
}

struct Case {
    const char* what;
    std::vector<std::string> files;  // the start
    std::string script;
    std::vector<std::string> like;   // the start whose first picture this one must equal
    std::string said;                // a line on standard error, when one is expected
    bool piped = false;
};

// Moves that every one of these commands undoes: the view, the light (right button), the distance.
const std::string Moved = "mouse 100 50 2\nrelease\nkey left left up + /\n";

TEST(ScriptSceneCommands, DoWhatTheWindowsKeysDo) {
    const std::string torus = Samples + "torus.asc", ball = Samples + "icosphere.asc", obj = Samples + "torus.obj";
    const std::vector<Case> cases = {
        {"reset: the first view", {torus}, Moved + "reset\n", {torus}, ""},
        {"F2: the first view", {torus}, Moved + "key F2\n", {torus}, ""},
        // The object moved along its axes is read again: only reading it again undoes that.
        {"reload: the file read again", {torus}, Moved + "key 1 1 2 9\nreload\n", {torus}, "reading again " + torus},
        {"F5: the file read again", {torus}, Moved + "key 1 1 2 9\nkey f5\n", {torus}, "reading again " + torus},
        {"fit: read again and fitted", {torus}, Moved + "fit\n", {"--fit", torus}, "fitting " + torus},
        {"F3: read again and fitted", {torus}, Moved + "key F3\n", {"--fit", torus}, "fitting " + torus},
        {"fit on the box scene: built again", {}, Moved + "key 1\nfit\n", {}, ""},
        {"open from the box scene", {}, Moved + "open " + torus + "\n", {torus}, "opening " + torus},
        {"open in place of another file", {torus}, "open " + ball + "\n", {ball}, "opening " + ball},
        {"open a file for the importer", {}, "open " + obj + "\n", {obj}, ""},
        {"open a missing file: the scene stays as it was", {torus}, "key left\nopen " + Samples + "none.asc\n",
         {torus, "key left"}, Samples + "none.asc: cannot open it:"},
        {"F2 after the keys before it", {torus}, "key left up F2\n", {torus}, ""},
        {"F2 before the keys after it", {torus}, "key F2 left\n", {torus, "key left"}, ""},
        {"piped: open and F5 kept", {}, "open " + torus + "\nkey 1 F5\n", {torus}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Shown shown = RunScript(c.files, c.script, c.piped);
        EXPECT_EQ(shown.run.exitCode, 0) << shown.run.err;
        // The start to compare with: files, and a script line when the last word is one.
        std::vector<std::string> files = c.like;
        std::string script;
        if (!files.empty() && files.back().rfind("key ", 0) == 0) {
            script = files.back() + "\n";
            files.pop_back();
        }
        const Shown like = RunScript(files, script);
        EXPECT_TRUE(Same(shown.picture, like.picture));
        if (!c.said.empty()) {
            EXPECT_NE(shown.run.err.find(c.said), std::string::npos) << shown.run.err;
        }
    }
}

// Each command changes the picture it is compared with: the moves are seen, and reset leaves the
// object where the keys moved it, as F2 does.
TEST(ScriptSceneCommands, TheComparisonsSeeTheMovesAndTheFit) {
    const std::string torus = Samples + "torus.asc";
    const IndexedPng start = RunScript({torus}, "").picture;
    EXPECT_FALSE(Same(RunScript({torus}, Moved).picture, start));
    EXPECT_FALSE(Same(RunScript({torus}, "key 1 1 2 9\nreset\n").picture, start));
    EXPECT_FALSE(Same(RunScript({"--fit", torus}, "").picture, start));
    EXPECT_FALSE(Same(RunScript({torus}, "key left F2 left\n").picture, start));
}

}  // namespace
