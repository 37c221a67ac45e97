// What a script and standard input can do to the programs: bounded memory whatever the input,
// scripts from standard input, lines that explain what they need, and every key of a key line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

const std::string Stereo = VELARO_STEREO_EXE;
const std::string Mono = VELARO_MONO_EXE;
constexpr long long MemoryLimit = 300LL << 20;

// Runs a script (given as text) and returns the picture its last line saves.
IndexedPng ScriptPicture(const std::string& exe, const std::string& script, const std::vector<std::string>& more = {}) {
    const std::string dir = TempDirForTest();
    std::vector<std::string> args = {"--script", WriteFileForTest(dir + "/s.txt", script + "save " + dir + "/p.png\n")};
    args.insert(args.end(), more.begin(), more.end());
    const RunResult r = RunProgram(exe, args, "\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    IndexedPng png;
    EXPECT_TRUE(ReadIndexedPng(dir + "/p.png", png)) << script;
    return png;
}

// A file of `size` bytes that holds no data (a hole): it reads as zeros and takes no room.
std::string SparseFile(const std::string& path, long long size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ftruncate(fd, size), 0);
    close(fd);
    return path;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif

TEST(BoundedInput, NoInputMakesEitherProgramAbortUnderAMemoryLimit) {
    if (AddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
    const std::string dir = TempDirForTest();
    const std::string save = WriteFileForTest(dir + "/save.txt", "save " + dir + "/out.png\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::function<bool(std::string&)> input;
        int code;
        std::string err;
    };
    // Every input is larger than the limit, or endless.
    const std::vector<Case> cases = {
        {"a script of endless zeros", {"--script", "/dev/zero"}, nullptr, 2, "/dev/zero: line 1: longer than 65536 characters"},
        {"endless valid lines on standard input", {"--script", "-"}, RepeatedInput("mouse 1 2 0\n", 1LL << 40), 2,
         "the script is too large to keep: more than 64 MiB of commands"},
        // No file has the name these lines begin with: not found, the box scene, exit code 3.
        {"a prompt line of 320 MB of zeros", {"--script", save}, RepeatedInput(std::string(4096, '\0'), 320LL << 20), 3, ""},
        {"a prompt line of 320 MB of text", {"--script", save}, RepeatedInput("x", 320LL << 20), 3, ""},
        {"a mesh of 2 GB of zeros", {"--script", save, SparseFile(dir + "/zeros.asc", 2LL << 30)}, nullptr, 0, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ChildOptions options;
        options.memoryLimit = MemoryLimit;
        options.input = c.input;
        ChildProcess child(i % 2 ? Mono : Stereo, c.args, options);
        EXPECT_EQ(child.Wait(), c.code) << c.what << "\n" << child.Err();
        EXPECT_NE(child.Err().find(c.err), std::string::npos) << c.what << "\n" << child.Err();
        if (c.code == 0 || c.code == 3) {
            EXPECT_NE(child.Out().find("Recenter"), std::string::npos) << c.what;
        }
    }
}

TEST(BoundedInput, ALongPromptLineIsTooLongAndTheRestDropped) {
    const std::string dir = TempDirForTest();
    WriteFileForTest(dir + "/" + std::string(255, 'm'), "Named object: \"Long\"\r\n");
    const std::string script = WriteFileForTest(dir + "/s.txt", "");
    // The name's first 255 characters, a megabyte more on the same line: read in bounded memory, and
    // not taken for the file of the 255, which is another file.
    const RunResult r = RunProgram(Stereo, {"--script", script}, std::string(255, 'm') + std::string(1 << 20, 'q') + "\n", dir);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(r.err, "velaro-stereo: " + std::string(255, 'm') + "q: name too long (more than 255 characters)\n");
    EXPECT_EQ(r.out.find("\"LONG\" (0)"), std::string::npos) << r.out.substr(0, 600);
}

TEST(ScriptInput, ComesFromStandardInputWithDash) {
    const std::string dir = TempDirForTest();
    WriteFileForTest(dir + "/tri.asc",
                     "Named object: \"Tri\"\r\nVertex 0: X: 0 Y: 0 Z: 0\r\nVertex 1: X: 100 Y: 0 Z: 0\r\n"
                     "Vertex 2: X: 0 Y: 100 Z: 0\r\nFace 0: A:0 B:1 C:2\r\n");
    const std::string script = "mouse 0100 0050 1\nsave " + dir + "/a.png\n";
    // The prompt then reads the end of the input: the box scene.
    RunResult r = RunProgram(Stereo, {"--script", "-"}, script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("File not found"), std::string::npos);
    EXPECT_EQ(r.out.find("Loading"), std::string::npos);
    IndexedPng fromStdin;
    ASSERT_TRUE(ReadIndexedPng(dir + "/a.png", fromStdin));
    const std::string boxScript = "mouse 100 50 1\n";
    const IndexedPng fromFile = ScriptPicture(Stereo, boxScript, {});
    EXPECT_EQ(fromStdin.pixels, fromFile.pixels);
    // With a mesh file named, that file is read.
    r = RunProgram(Mono, {"--script", "-", dir + "/tri.asc"}, script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"TRI\" (0)"), std::string::npos) << r.out;
    // And from a pipe too.
    ChildOptions options;
    options.input = RepeatedInput("key left\n", 9 * 3);
    ChildProcess child(Stereo, {"--script", "-"}, options);
    EXPECT_EQ(child.Wait(), 0) << child.Err();
}

TEST(ScriptInput, MalformedLinesSayWhatWasExpected) {
    const std::string dir = TempDirForTest();
    struct Case {
        std::string line, expected;
    };
    const Case cases[] = {
        {"mouse 10", "Y is missing; mouse needs X Y [B]: X and Y from 0 to 65535, B from 0 to 7"},
        {"key left nope", "cannot read 'nope' as a key; key needs K [K ...]: each a character from ! to ~, esc, "
                          "enter, space, up, down, left, right, home, end, pgup, pgdn, ins, del, code:N or scan:N "
                          "with N from 0 to 255"},
        {"save " + dir + std::string("/a\0b.png", 8),
         "cannot read '" + dir + "/a\\x00b.png' as a path; save needs FILE: one path without blanks or control "
                                 "characters"},
        {"save " + dir + "/a\x1b" "b.png",
         "cannot read '" + dir + "/a\\x1bb.png' as a path; save needs FILE: one path without blanks or control "
                                 "characters"},
        {"wait 10", "unknown command 'wait': the commands are mouse, key, save, view, release, open, reload, reset and fit"},
    };
    for (const Case& c : cases) {
        const std::string script = WriteFileForTest(dir + "/s.txt", "# first\n\n" + c.line + "\nsave " + dir + "/x.png\n");
        const RunResult r = RunProgram(Stereo, {"--script", script}, "\n");
        EXPECT_EQ(r.exitCode, 2) << c.line;
        EXPECT_EQ(r.err, "velaro-stereo: " + script + ": line 3: " + c.expected + "\n") << c.line;
        EXPECT_EQ(r.out, "") << "nothing may happen before the script is checked";
    }
    IndexedPng png;
    EXPECT_FALSE(ReadIndexedPng(dir + "/a", png)) << "a save path cut at its NUL byte";
    EXPECT_FALSE(ReadIndexedPng(dir + "/x.png", png));
    // Standard input is named as such.
    const RunResult r = RunProgram(Stereo, {"--script", "-"}, "mouse 1 2 9\n");
    EXPECT_EQ(r.err, "velaro-stereo: standard input: line 1: cannot read '9' as B; mouse needs X Y [B]: X and Y from 0 "
                     "to 65535, B from 0 to 7\n");
}

TEST(ScriptInput, EveryKeyOfAKeyLineArrives) {
    std::string twenty = "key", eight = "key";
    for (int i = 0; i < 20; ++i) twenty += " left";
    for (int i = 0; i < 8; ++i) eight += " left";
    for (const std::string& exe : {Stereo, Mono}) {
        const IndexedPng all = ScriptPicture(exe, twenty + "\n");
        // Twenty turns of one degree are two of ten.
        EXPECT_EQ(all.pixels, ScriptPicture(exe, "key del del\n").pixels);
        EXPECT_NE(all.pixels, ScriptPicture(exe, eight + "\n").pixels);
        // Sixty keys in one line, characters and extended keys mixed: as sixty lines of one key.
        std::string line = "key", lines;
        for (int i = 0; i < 60; ++i) {
            const char* key = i % 3 == 0 ? "up" : (i % 3 == 1 ? "+" : "right");
            line += std::string(" ") + key;
            lines += std::string("key ") + key + "\n";
        }
        EXPECT_EQ(ScriptPicture(exe, line + "\n").pixels, ScriptPicture(exe, lines).pixels);
    }
}

TEST(ScriptInput, AReadAfterALoneZeroTakesTheNextKey) {
    // The read that wants the scan code after a lone 0 waits for the next key, here a later line's.
    const IndexedPng zeroThenCode = ScriptPicture(Stereo, "key code:0\nmouse 7 7\nkey code:75\n");
    EXPECT_EQ(zeroThenCode.pixels, ScriptPicture(Stereo, "key left\n").pixels);
    EXPECT_NE(zeroThenCode.pixels, ScriptPicture(Stereo, "").pixels);
}

// A view line shows the same picture as the mouse and keys that reach that view, in both programs;
// the view stays until something else changes it, and the first view is view 1 6 60 179.
TEST(ScriptInput, ViewSetsTheViewAsTheButtonsAndKeysDo) {
    for (const std::string& exe : {Stereo, Mono}) {
        SCOPED_TRACE(exe);
        const IndexedPng first = ScriptPicture(exe, "");
        EXPECT_EQ(ScriptPicture(exe, "view 1 6 60 179\n").pixels, first.pixels);
        EXPECT_EQ(ScriptPicture(exe, "view 1 6 60\n").pixels, first.pixels);
        // Left button at column 45, row 20: azimuth 90, elevation 40.
        const IndexedPng turned = ScriptPicture(exe, "mouse 45 20 1\nrelease\n");
        EXPECT_NE(turned.pixels, first.pixels);
        EXPECT_EQ(ScriptPicture(exe, "view 90 40 60\n").pixels, turned.pixels);
        // Both buttons at column 80, row 25: distance 80, focal length 250.
        const IndexedPng far = ScriptPicture(exe, "mouse 80 25 3\nrelease\n");
        EXPECT_EQ(ScriptPicture(exe, "view 1 6 80 250\n").pixels, far.pixels);
        // Negative and fractional numbers: -10.5 degrees of azimuth is Right, then PgDn, then half a
        // degree more, which no key gives; it differs from -10 and from -11.
        const IndexedPng half = ScriptPicture(exe, "view -10.5 6 60\n");
        EXPECT_EQ(ScriptPicture(exe, "view -9 6 60\nkey pgdn\n").pixels, ScriptPicture(exe, "view -19 6 60\n").pixels);
        EXPECT_NE(half.pixels, ScriptPicture(exe, "view -10 6 60\n").pixels);
        // A held button sets the view again at the next poll; release lets it go.
        EXPECT_EQ(ScriptPicture(exe, "mouse 45 20 1\nview 1 6 60\nmouse 45 20 1\n").pixels, turned.pixels);
        EXPECT_EQ(ScriptPicture(exe, "mouse 45 20 1\nrelease\nview 1 6 60\nmouse 45 20\n").pixels, first.pixels);
    }
}

}  // namespace
