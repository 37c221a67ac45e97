// Reading the file again in the window (F5, --watch) after a reading that failed: the last good model
// stays on screen meanwhile, and the file is shown again as soon as it reads.
#include <cstdio>
#include <string>

#include "tests/support/window_run.h"

namespace {

const std::string Torus = ReadFileForTest(std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj");
const std::string Pyramid = "v -1 -1 -1\nv 1 -1 -1\nv 0 1 -1\nv 0 0 1\nf 1 2 3\nf 1 2 4\nf 2 3 4\nf 3 1 4\n";

enum class Write { InPlace, ByRename };

struct ReloadCase {
    const char* name;
    bool watch;   // --watch, else F5 after each change
    Write back;   // how the file is written back after it was emptied
};

const ReloadCase Cases[] = {
    {"WatchInPlace", true, Write::InPlace},
    {"WatchByRename", true, Write::ByRename},
    {"F5InPlace", false, Write::InPlace},
};

void PrintTo(const ReloadCase& c, std::ostream* out) { *out << c.name; }

class WindowReloadTest : public WindowRun, public ::testing::WithParamInterface<ReloadCase> {
protected:
    void WriteModel(const std::string& path, const std::string& bytes, Write how) {
        if (how == Write::InPlace) {
            WriteFileForTest(path, bytes);
            return;
        }
        WriteFileForTest(path + ".new", bytes);
        ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
    }
};

TEST_P(WindowReloadTest, AnEmptiedFileKeepsTheModelAndIsShownAgainOnceWrittenBack) {
    const ReloadCase& c = GetParam();
    const std::string model = WriteFileForTest(dir_ + "/b.obj", Torus);
    const IndexedPng torus = FirstViewPicture(VELARO_STEREO_EXE, model);
    const IndexedPng pyramid = FirstViewPicture(VELARO_STEREO_EXE, WriteFileForTest(TempDirForTest() + "/p.obj", Pyramid));
    ASSERT_NE(torus.pixels, pyramid.pixels);
    std::vector<std::string> args{"--scale", "2"};
    if (c.watch) args.push_back("--watch");
    args.push_back(model);
    Start(VELARO_STEREO_EXE, args);
    ASSERT_TRUE(Shows(torus));

    // An editor empties the file in mid-save: the torus stays, under its name.
    size_t said = viewer_.Err().size();
    WriteModel(model, "", Write::InPlace);
    if (!c.watch) Xdo({"key", "F5"});
    ASSERT_TRUE(Says(model + ": nothing to show; still showing " + model + " as it was", said)) << viewer_.Err();
    EXPECT_TRUE(Shows(torus)) << "the last good model is not on screen";
    EXPECT_EQ(Title(), "velaro-stereo \u2014 b.obj\n");

    // The file is written back (another model): it is shown.
    said = viewer_.Err().size();
    WriteModel(model, Pyramid, c.back);
    if (!c.watch) Xdo({"key", "F5"});
    EXPECT_TRUE(Says("reading again " + model, said)) << viewer_.Err();
    EXPECT_TRUE(Shows(pyramid)) << "the file written back is not shown; stderr: " << viewer_.Err();
    EndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowReloadTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<ReloadCase>& p) { return p.param.name; });

class WindowWatchTest : public WindowRun {};

// A file that cannot be read at the start gives the box scene; --watch shows the file once it reads.
TEST_F(WindowWatchTest, AFileBrokenAtTheStartIsShownOnceItReads) {
    const std::string model = WriteFileForTest(dir_ + "/b.obj", "");
    const IndexedPng torus = FirstViewPicture(VELARO_STEREO_EXE, WriteFileForTest(TempDirForTest() + "/t.obj", Torus));
    Start(VELARO_STEREO_EXE, {"--scale", "2", "--watch", model});
    EXPECT_EQ(Title(), "velaro-stereo \u2014 box scene\n");
    WriteFileForTest(model, Torus);
    EXPECT_TRUE(Shows(torus)) << "stderr: " << viewer_.Err();
    EXPECT_EQ(Title(), "velaro-stereo \u2014 b.obj\n");
    // Shown, the file ends the run with 0.
    EndsWithZero();
}

}  // namespace
