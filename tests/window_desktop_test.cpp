// The window as a desktop viewer end to end: its title and icon as the desktop reads them, files
// dropped on it, reading the file again (F5, --watch), and a start from a desktop menu without a file.
#include <cstdio>
#include <string>
#include <utility>

#include "tests/support/window_programs.h"
#include "tools/asc_writer.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

class WindowDesktopTest : public ProgramWindowTest {};

TEST_P(WindowDesktopTest, TheTitleNamesTheFileAndAMissingOneEndsWithThree) {
    meshFile_ = std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj";
    titleScene_ = "torus.obj";
    StartViewer();
    Xdo({"key", "Escape"});
    ExpectEndsWith(0);

    // A file that is not there: the box scene, named so, and exit code 3 after Escape.
    dir_ = TempDirForTest();
    meshFile_ = dir_ + "/missing.obj";
    titleScene_ = "box scene";
    exitCode_ = 3;
    StartViewer();
    Xdo({"key", "Escape"});
    ExpectEndsWith(3);
}

TEST_P(WindowDesktopTest, TheDesktopFindsTheWindowByNameAndShowsItsIcon) {
    StartViewer();  // which reads the title from WM_NAME and _NET_WM_NAME
    // Tools that read WM_NAME (xdotool search and getwindowname, window lists) find it by name.
    const RunResult found = RunTool({"xdotool", "search", "--name", "velaro"}, display_.Name());
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_NE(("\n" + found.out).find("\n" + Id() + "\n"), std::string::npos) << found.out;
    // The program's own icon: 64 x 64, not blank, with the box scene's colours in it.
    XConnection x(display_.Name());
    int width = 0, height = 0;
    std::vector<uint32_t> icon;
    ASSERT_TRUE(x.Icon(window_, width, height, icon)) << "no icon";
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    long opaqueColour = 0;
    for (uint32_t p : icon) opaqueColour += (p >> 24) == 0xFF && (p & 0xFFFFFF) != 0;
    EXPECT_GT(opaqueColour, 64 * 64 / 10);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowDesktopTest, ADesktopStartWithoutAFileShowsTheBoxesAndSaysAFileCanBeDropped) {
    StartViewer();  // standard input is /dev/null, as from a desktop menu
    EXPECT_TRUE(startNoticeSeen_) << "no notice in the window";
    EXPECT_EQ(viewer_.Out().find("Type ENTER"), std::string::npos) << "the prompt was shown";
    ExpectSamePicture(SaveWithKey("Print", "velaro-0001.png"), ScriptPicture(""));  // the box scene
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowDesktopTest, ADroppedFileOpensInPlaceOfTheScene) {
    if (!DropSourceAvailable()) GTEST_SKIP() << "python3-xlib is not installed: no drop source";
    StartViewer();  // the box scene
    const IndexedPng boxes = SaveWithKey("Print", "velaro-0001.png");
    const std::string file = std::string(VELARO_SOURCE_DIR) + "/samples/icosphere.asc";
    ASSERT_TRUE(DropOnWindow(display_.Name(), window_, file)) << viewer_.Err();
    const std::string title = std::string("velaro-") + TheProgram().name + " \u2014 icosphere.asc\n";
    EXPECT_TRUE(WaitFor([&] { return Title() == title; })) << "the title does not name the dropped file";
    meshFile_ = file;
    const IndexedPng seen = SaveWithKey("Print", "velaro-0002.png");
    ExpectSamePicture(seen, ScriptPicture(""));  // the file's first view, as on the command line
    EXPECT_NE(seen.pixels, boxes.pixels);
    Screenshot("dropped");
    // Each scene gets the tables of its kind, as when named on the command line: a 100,000-face
    // torus dropped after the boxes keeps 65,534 faces, and a 3D Studio ASCII file of 5120 faces
    // dropped after it keeps the first 3200 of them.
    AscWriter rings(false);
    for (int i = 0; i < 5; ++i) rings.Object("Ring" + std::to_string(i), Torus(190, 65, 32, 16), AscLabels::Joined, "");
    const std::pair<std::string, std::string> larger[] = {
        {WriteFileForTest(dir_ + "/fine.stl", BinaryStl("Fine", InZUpAxes(OnGrid(FineTorus(250, 200))))), "fine.stl"},
        {WriteFileForTest(dir_ + "/rings.asc", rings.Finish()), "rings.asc"},
    };
    int saved = 2;
    for (const auto& [path, name] : larger) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(DropOnWindow(display_.Name(), window_, path)) << viewer_.Err();
        const std::string named = std::string("velaro-") + TheProgram().name + " \u2014 " + name + "\n";
        EXPECT_TRUE(WaitFor([&] { return Title() == named; })) << "the title does not name the dropped file";
        meshFile_ = path;
        char shot[32];
        std::snprintf(shot, sizeof shot, "velaro-%04d.png", ++saved);
        ExpectSamePicture(SaveWithKey("Print", shot), ScriptPicture(""));
    }
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowDesktopTest, ADropThatCannotBeOpenedKeepsTheSceneAndSaysWhy) {
    if (!DropSourceAvailable()) GTEST_SKIP() << "python3-xlib is not installed: no drop source";
    meshFile_ = std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj";
    titleScene_ = "torus.obj";
    StartViewer();
    Xdo({"key", "Left"});  // a view of its own, which the failed drops keep
    const IndexedPng before = SaveWithKey("Print", "velaro-0001.png");
    const std::string missing = dir_ + "/missing.asc";
    const std::string empty = WriteFileForTest(dir_ + "/empty.obj", "");
    // A picture and a text, which the ASCII reader would read as an empty scene, are refused.
    const std::string photo = WriteFileForTest(dir_ + "/photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const std::string readme = WriteFileForTest(dir_ + "/README", "# A project\n\nSome words about it.\n");
    const std::string program = std::string("velaro-") + TheProgram().name + ": ";
    const std::pair<std::string, std::string> drops[] = {
        {missing, missing + ": cannot open it: no such file; still showing " + meshFile_ + "\n"},
        {dir_, dir_ + ": cannot open it: a directory; still showing " + meshFile_ + "\n"},
        {empty, empty + ": nothing to show; back to " + meshFile_ + "\n"},
        {photo, photo + ": looks like a PNG picture, not a mesh\n" + program + photo + ": nothing to show; back to " +
                    meshFile_ + "\n"},
        {readme, readme + ": looks like a text file, not a mesh\n" + program + readme + ": nothing to show; back to " +
                     meshFile_ + "\n"},
    };
    for (const auto& [path, said] : drops) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(DropOnWindow(display_.Name(), window_, path)) << viewer_.Err();
        EXPECT_TRUE(WaitFor([&] { return viewer_.Err().find(said) != std::string::npos; })) << viewer_.Err();
        if (path == missing) {
            // The reason stands in the window, over the picture, as a notice of text in a colour the
            // frame's palette does not hold, at the bottom of the picture; the frame is untouched.
            Shot shot;
            XConnection x(display_.Name());
            EXPECT_TRUE(WaitFor([&] { return x.Capture(window_, shot) && NoticeTextPixels(shot) > 200; }))
                << "no notice in the window";
            KeepShot(shot, "notice");
            EXPECT_EQ(CompareWithFrame(shot, before).barNotBlack, 0);
            ExpectSamePicture(SaveWithKey("Print", "velaro-0002.png"), before);
        }
    }
    Settle();
    EXPECT_EQ(Title(), std::string("velaro-") + TheProgram().name + " \u2014 torus.obj\n");
    // The empty file, the picture and the text brought the scene back at its first view; the two
    // others changed nothing.
    ExpectSamePicture(SaveWithKey("Print", "velaro-0003.png"), ScriptPicture(""));
    ASSERT_TRUE(DropOnWindow(display_.Name(), window_, missing));
    Xdo({"key", "Left"});
    ExpectSamePicture(SaveWithKey("Print", "velaro-0004.png"), before);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowDesktopTest, F5AndWatchReadTheFileAgain) {
    meshFile_ = WriteFileForTest(dir_ + "/model.asc", TriangleMesh(40));
    titleScene_ = "model.asc";
    StartViewer({"--scale", "2", "--watch"});
    Xdo({"key", "Left"});
    Settle();
    // F5 after the file changed: the new mesh at its first view.
    WriteFileForTest(meshFile_, TriangleMesh(100));
    const IndexedPng large = ScriptPicture("");
    Xdo({"key", "F5"});
    ASSERT_TRUE(WaitFor([&] { return viewer_.Err().find("reading again " + meshFile_) != std::string::npos; }))
        << viewer_.Err();
    ExpectSamePicture(SaveWithKey("Print", "velaro-0001.png"), large);
    // --watch: a change of the file alone reads it again, also one written under another name and
    // renamed over it, as editors save.
    const size_t before = viewer_.Err().size();
    WriteFileForTest(dir_ + "/model.asc.new", TriangleMesh(60));
    ASSERT_EQ(std::rename((dir_ + "/model.asc.new").c_str(), meshFile_.c_str()), 0);
    const IndexedPng middle = ScriptPicture("");
    ASSERT_TRUE(WaitFor([&] { return viewer_.Err().find("reading again", before) != std::string::npos; }))
        << viewer_.Err();
    ExpectSamePicture(SaveWithKey("Print", "velaro-0002.png"), middle);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowDesktopTest, ::testing::ValuesIn(Programs), ProgramName);

}  // namespace
