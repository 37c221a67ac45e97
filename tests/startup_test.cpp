// Start-up, scene choice and shutdown, through the real programs and in-process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "app/viewer.h"
#include "display/surface.h"
#include "mesh/store.h"
#include "machine/backend_registry.h"
#include "machine/console.h"
#include "system/heap.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// Checks what a run prints, saves and returns from its first line of output to its end. Most tests
// start a built program as a child process, with a script in place of a window and text on
// standard input to answer the file prompt, then compare exit code, output and saved picture. Exit
// code 0 means the run went as asked, 1 a failure while running, 2 a usage error, and 3 that a
// named mesh file was not shown. The in-process tests at the end call the viewer's own functions
// instead, so they can read the global tables, time a pause and make an allocation fail; those
// globals are shared by every test in the process.
const std::string Stereo = VELARO_STEREO_EXE;
const std::string Mono = VELARO_MONO_EXE;
// The character takes three bytes in UTF-8, so the rule is 77 characters but 231 bytes long; the
// searches below compare bytes.
const std::string Rule77 = [] {
    std::string r;
    for (int i = 0; i < 77; ++i) r += "═";
    return r;
}();

// A script that saves the first frame and ends.
std::string SaveScript(const std::string& dir, const std::string& png) {
    return WriteFileForTest(dir + "/script.txt", "save " + png + "\n");
}

// A tiny mesh file of one triangle.
const char* Triangle =
    "Named object: \"Tri\"\r\nTri-mesh, Vertices: 3     Faces: 1\r\nVertex list:\r\n"
    "Vertex 0:  X: 0  Y: 0  Z: 0\r\nVertex 1:  X: 100  Y: 0  Z: 0\r\nVertex 2:  X: 0  Y: 100  Z: 0\r\n"
    "Face list:\r\nFace 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\r\n";

TEST(Startup, BoxSceneFromAnEmptyPromptLine) {
    for (const std::string& exe : {Stereo, Mono}) {
        const std::string dir = TempDirForTest();
        // The lone newline answers the file prompt with an empty name, which selects the box
        // scene.
        const RunResult r = RunProgram(exe, {"--script", SaveScript(dir, dir + "/first.png")}, "\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string prompt = "VELARO v4\n";
        // Position 0, not merely found: nothing may be printed ahead of the version line.
        EXPECT_EQ(r.out.find(prompt), 0u) << r.out;
        EXPECT_NE(r.out.find("\n" + Rule77 + "\n\nType ENTER if you want to use a six sided cube or\n"
                             "Type the name of the mesh file (ASCII from 3DStudio)\n\nFile : "),
                  std::string::npos)
            << r.out;
        // One string for three messages, so their order is tested as well, with nothing allowed
        // between them.
        EXPECT_NE(r.out.find("Build the palette\nGet gravity center\nRecenter\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("File not found"), std::string::npos);
        IndexedPng png;
        ASSERT_TRUE(ReadIndexedPng(dir + "/first.png", png));
        EXPECT_EQ(png.colourType, 3);
        // 256 palette entries of three bytes each.
        EXPECT_EQ(png.palette.size(), 768u);
        EXPECT_EQ(png.pixels[0], 0);                  // background in the corner
        // The frame is 320 pixels wide and stored row by row, so this index is column 160 of row
        // 100.
        EXPECT_NE(png.pixels[100 * 320 + 160], 0);    // the cube in the middle
    }
}

// The second line of output is measured between its two newlines. The count is in bytes, so it
// equals the number of characters only while the line is plain ASCII.
TEST(Startup, MakersLineIsSeventySevenCharacters) {
    const RunResult r = RunProgram(Stereo, {"--script", "/dev/null"}, "");
    const size_t first = r.out.find('\n');
    const size_t second = r.out.find('\n', first + 1);
    EXPECT_EQ(second - first - 1, 77u) << r.out;
}

TEST(Startup, SceneChoice) {
    const std::string dir = TempDirForTest();
    WriteFileForTest(dir + "/model.asc", Triangle);
    WriteFileForTest(dir + "/only.msh", Triangle);
    // An empty script ends the run without a window or a picture, leaving only the scene choice to
    // look at.
    const std::string script = WriteFileForTest(dir + "/empty.txt", "");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string expect;   // in stdout
        std::string absent;   // not in stdout
        int code;             // 3: the named file was not shown
    };
    const std::string d = dir + "/";
    // The program prints the whole path in capitals, directories included, so the temporary
    // directory must be raised too before it can be compared.
    std::string upperDir = d;
    for (char& c : upperDir) c = static_cast<char>(toupper(c));
    // A name is tried as given, then with ".msh" added: "only" finds only.msh. Of two names just
    // the first counts, so the good model.asc after a missing file is not loaded. A typed carriage
    // return is dropped, and input that ends at once acts like an empty line, which is no error
    // and gives 0.
    const std::vector<Case> cases = {
        {{d + "model.asc"}, "", "Loading : " + upperDir + "MODEL.ASC\n", "File : ", 0},
        {{d + "only"}, "", "Loading : " + upperDir + "ONLY.MSH\n", "File not found", 0},
        {{d + "missing.msh"}, "", "File not found\n", "File : ", 3},
        {{d + "missing", d + "model.asc"}, "", "File not found\n", "Loading", 3},
        {{}, d + "only\n", "Loading : " + upperDir + "ONLY.MSH\n", "File not found", 0},
        {{}, d + "model.asc\r\n", "Loading : " + upperDir + "MODEL.ASC\n", "File not found", 0},
        {{}, d + "nothing\n", "File : File not found\n", "Loading", 3},
        {{}, "", "File : Build the palette\n", "File not found", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--script", script};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = RunProgram(Stereo, args, c.input);
        EXPECT_EQ(r.exitCode, c.code) << r.err;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.expect << "\n---\n" << r.out;
        EXPECT_EQ(r.out.find(c.absent), std::string::npos) << c.absent << "\n---\n" << r.out;
    }
}

TEST(Startup, LongTypedNameIsCutBeforeTheSecondTest) {
    const std::string dir = TempDirForTest();
    // 253 characters typed: with ".msh" appended and cut at 255 the name ends in ".m".
    const std::string typed = std::string(253, 'n');
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The file's name is 253 + 2 = 255 characters, the usual limit for one name on Linux. The
    // typed name must therefore stay relative, with the program started in this directory, since a
    // path in front would use up part of the 255 characters.
    WriteFileForTest(dir + "/" + typed + ".m", Triangle);
    const RunResult r = RunProgram(Stereo, {"--script", "/dev/null"}, typed + "\n", dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Loading : " + std::string(253, 'N') + ".M\n"), std::string::npos) << r.out;
    // A longer typed line is cut at 255 characters before anything else.
    const RunResult longer = RunProgram(Stereo, {"--script", "/dev/null"}, std::string(300, 'q') + "\n", dir);
    // Here 255 letters are left after the cut, so no extension fits and no such file exists.
    EXPECT_NE(longer.out.find("File not found"), std::string::npos);
}

TEST(Startup, OnlyReadableRegularFilesAreFound) {
    const std::string dir = TempDirForTest();
    const std::string readOnly = WriteFileForTest(dir + "/ro.asc", Triangle);
    // Found although it cannot be written: reading permission must be enough.
    chmod(readOnly.c_str(), 0444);
    mkdir((dir + "/folder").c_str(), 0755);
    // Opening a FIFO for reading normally blocks until a writer comes, so a program that opened it
    // before checking its type would hang here.
    mkfifo((dir + "/fifo").c_str(), 0644);
    struct Case {
        std::string name;
        bool found;
    };
    for (const Case& c : std::vector<Case>{{readOnly, true}, {dir + "/folder", false}, {dir + "/fifo", false},
                                          {"/dev/zero", false}}) {
        const RunResult r = RunProgram(Stereo, {"--script", "/dev/null", c.name}, "");
        EXPECT_EQ(r.exitCode, c.found ? 0 : 3) << c.name << r.err;
        EXPECT_EQ(r.out.find("File not found") == std::string::npos, c.found) << c.name << "\n" << r.out;
    }
}

TEST(Startup, UsageErrorsAndInformation) {
    const std::string dir = TempDirForTest();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
        std::string out;
    };
    // The bad command is on the third line, after a blank one: blank lines must count in the
    // number reported.
    const std::string bad = WriteFileForTest(dir + "/bad.txt", "mouse 1 2\n\nkey nope\n");
    // An empty expected text is found in any output, so it checks nothing. Saving to a directory
    // that does not exist gives 1, not 2, because the script itself is valid and fails only when
    // it runs.
    const std::vector<Case> cases = {
        {{"--bogus"}, 2, "--bogus", ""},
        {{"--scale", "0"}, 2, "--scale", ""},
        {{"--script"}, 2, "--script", ""},
        {{"--script", dir + "/absent.txt"}, 2, "absent.txt", ""},
        {{"--script", dir}, 2, "cannot read", ""},
        {{"--script", bad}, 2, "line 3", ""},
        {{"--script", WriteFileForTest(dir + "/s.txt", "save " + dir + "/no/such/dir.png\n")}, 1, "dir.png", ""},
        {{"--help"}, 0, "", "--script FILE"},
        {{"--version"}, 0, "", "VELARO v4"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunProgram(Stereo, c.args, "\n");
        EXPECT_EQ(r.exitCode, c.code) << c.args[0] << " " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        if (c.code == 2) {
            EXPECT_EQ(r.out, "") << "nothing may happen before a usage error";
            // A mistake on the command line is followed by a pointer to the help; one in a script is not.
            const bool commandLine = c.args.size() == 1 || c.args[0] != "--script";
            const std::string hint = "Try 'velaro-stereo --help' for the options and what they expect.\n";
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), commandLine ? 2 : 1) << r.err;
            // The size is tested first because the subtraction is unsigned: with a shorter text it
            // would wrap round and compare would throw. Strictly greater also demands a message
            // before the hint.
            EXPECT_EQ(r.err.size() > hint.size() && r.err.compare(r.err.size() - hint.size(), hint.size(), hint) == 0,
                      commandLine) << r.err;
        }
    }
}

TEST(Startup, NoDisplayExplainsTheScriptOption) {
    // Without a script the program needs a window, and the newline is there in case it wrongly
    // reaches the prompt.
    const RunResult r = RunProgram(Stereo, {}, "\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--script"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no prompt before the window problem is known";
}

// In-process: the whole run leaves the counts of the box scene and the marker behind.
TEST(StereoStartupInProcess, BoxSceneHasFortyTwoVerticesAndSixtyOneFaces) {
    const std::string dir = TempDirForTest();
    std::string script = dir + "/none.txt";
    WriteFileForTest(script, "");
    std::string missing = dir + "/missing.msh";
    std::vector<std::string> args = {"velaro-stereo", "--script", script, missing};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not be changed or added to until
    // the run is over.
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    // With a script no window is ever asked for.
    const WindowFactory noWindow = [](const WindowOptions&, std::string& reason) -> Backend* {
        reason = "no window here";
        return nullptr;
    };
    EXPECT_EQ(RunViewer(static_cast<int>(argv.size()), argv.data(), "velaro-stereo", noWindow), 3);  // the file was not shown
    const std::string out = testing::internal::GetCapturedStdout();
    // Five boxes give 5 x 8 = 40 vertices and 5 x 12 = 60 triangles; the light marker adds two
    // vertices and one face, the last. The counts outlive the shutdown, the tables do not.
    EXPECT_EQ(VertexCount, 42);
    EXPECT_EQ(FaceCount, 61);
    EXPECT_EQ(LightMarkerFace, 61);
    EXPECT_EQ(UseBoxScene, 1);
    EXPECT_EQ(VertexTable, nullptr);  // tables freed at shutdown
    EXPECT_EQ(BackBuffer, nullptr);
    EXPECT_NE(out.find("File not found"), std::string::npos);
}

TEST(StereoStartupInProcess, FileNotFoundPausesHalfASecondInTheWindow) {
    const std::string dir = TempDirForTest();
    // Waiting is turned on and the backend cleared here, so the result does not depend on what an
    // earlier test in this process left set.
    ConsoleSetNoWait(false);
    SelectBackend(nullptr);
    testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    ChooseSceneFromName(dir + "/missing.msh");
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "File not found\n");
    EXPECT_EQ(UseBoxScene, 1);
    // The name keeps the ".msh" added for the second try, even though it already ended in one.
    EXPECT_EQ(MeshFileName, dir + "/missing.msh.msh");
    // Only a lower bound, as a busy machine may take longer.
    EXPECT_GE(waited, std::chrono::milliseconds(500));
}

TEST(StereoStartupInProcess, BackBufferFailureEndsWithNotEnoughMemory) {
    // The statement runs in a child process, so neither the exit nor the forced heap failure
    // reaches the other tests. The pattern is anchored at both ends and must match all of standard
    // error.
    EXPECT_EXIT(
        {
            HeapFailAfter(0);
            OpenDisplay();
        },
        ::testing::ExitedWithCode(1), "^\nNot enough memory\n$");
}

}  // namespace
