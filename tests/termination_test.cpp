// Signals and a lost standard output: the programs end as Escape ends them, promptly, and a log that
// cannot be written loses no picture.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

const std::string Stereo = VELARO_STEREO_EXE;
const std::string Mono = VELARO_MONO_EXE;

TEST(Termination, SignalsEndTheReaderOfAHugeFileAtOnce) {
    const std::string dir = TempDirForTest();
    // A terabyte of zeros (a hole, no room on the disk): read through, it would take minutes.
    const std::string mesh = dir + "/huge.asc";
    {
        std::filesystem::path p(mesh);
        WriteFileForTest(mesh, "");
        std::filesystem::resize_file(p, 1LL << 40);
    }
    const std::string script = WriteFileForTest(dir + "/s.txt", "save " + dir + "/never.png\n");
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ChildProcess child(sig == SIGINT ? Mono : Stereo, {"--script", script, mesh});
        // The reader has begun once the program's descriptor of the file has moved past its start.
        ASSERT_TRUE(WaitFor([&] { return OpenFileOffset(child.Pid(), mesh) > 0; })) << child.Err();
        child.Signal(sig);
        EXPECT_EQ(child.Wait(60000), 0) << strsignal(sig) << ": the viewer ends as for Escape\n" << child.Err();
        EXPECT_FALSE(std::filesystem::exists(dir + "/never.png")) << "no picture after the signal";
        EXPECT_NE(child.Out().find("Loading : "), std::string::npos);
    }
}

TEST(Termination, ALostLogLosesNoPicture) {
    const std::string dir = TempDirForTest();
    const std::string mesh = std::string(VELARO_SOURCE_DIR) + "/samples/torus.asc";
    const std::string script = WriteFileForTest(dir + "/s.txt", "key left\nsave " + dir + "/a.png\n");
    const RunResult normal = RunProgram(Mono, {"--script", script, mesh}, "");
    ASSERT_EQ(normal.exitCode, 0) << normal.err;
    IndexedPng expected, got;
    ASSERT_TRUE(ReadIndexedPng(dir + "/a.png", expected));
    struct Case {
        ChildOptions::Output output;
        std::string reason;
    };
    for (const Case& c : {Case{ChildOptions::ToClosedPipe, "Broken pipe"}, Case{ChildOptions::ToFullDevice, "No space left on device"}}) {
        std::filesystem::remove(dir + "/a.png");
        ChildOptions options;
        options.output = c.output;
        ChildProcess child(Mono, {"--script", script, mesh}, options);
        // The run goes on to its end; the exit code tells of the log.
        EXPECT_EQ(child.Wait(), 1) << child.Err();
        EXPECT_EQ(child.Err(), "velaro-mono: cannot write the log to standard output: " + c.reason + "\n");
        ASSERT_TRUE(ReadIndexedPng(dir + "/a.png", got)) << c.reason;
        EXPECT_EQ(got.pixels, expected.pixels);
    }
    // Where something else fails too, its own exit code and message stand.
    ChildOptions options;
    options.output = ChildOptions::ToClosedPipe;
    ChildProcess bad(Stereo, {"--script", WriteFileForTest(dir + "/bad.txt", "mouse 1\n")}, options);
    EXPECT_EQ(bad.Wait(), 2);
    ChildProcess unsaved(Stereo, {"--script", WriteFileForTest(dir + "/u.txt", "save " + dir + "/no/a.png\n")}, options);
    EXPECT_EQ(unsaved.Wait(), 1);
    EXPECT_EQ(unsaved.Err(), "Cannot save the picture as " + dir + "/no/a.png: No such file or directory\n");
}

TEST(Termination, HelpAndVersionThatCannotBeWrittenExitWithOne) {
    for (const char* option : {"--help", "--version"}) {
        for (ChildOptions::Output output : {ChildOptions::ToClosedPipe, ChildOptions::ToFullDevice}) {
            ChildOptions options;
            options.output = output;
            ChildProcess child(Stereo, {option}, options);
            EXPECT_EQ(child.Wait(), 1) << option;
            EXPECT_EQ(child.Err(), "velaro-stereo: cannot write to standard output\n") << option;
        }
    }
}

}  // namespace
