// F4 through the real program: it turns an imported model to the next up axis, the choice is
// remembered in the state folder and used on the next start, --up wins over it, coming round to the
// file's own axis forgets it, a damaged store is passed over, and the ASCII reader's files stay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

const std::string Mono = VELARO_MONO_EXE;

// An L standing along +y, with its foot along +x and a nub at the front of its top: each of the six
// turns shows another picture.
AscMesh ShapeAlongY() {
    AscMesh shape = Box({0, 0, 0}, {1, 5, 1});
    for (const AscMesh& part : {Box({1, 0, 0}, {3, 1, 1}), Box({0, 4, 1}, {1, 5, 2})}) {
        const int base = static_cast<int>(shape.vertices.size());
        shape.vertices.insert(shape.vertices.end(), part.vertices.begin(), part.vertices.end());
        for (AscTriangle f : part.faces) shape.faces.push_back({f.a + base, f.b + base, f.c + base});
    }
    return shape;
}

// A model file and a state folder of the test's own (XDG_STATE_HOME, which the programs inherit).
class UpChoice : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TempDirForTest();
        setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
        // The L in an OBJ file, which holds +y up.
        model_ = WriteFileForTest(dir_ + "/shape.obj", ObjText("L", ShapeAlongY()));
        std::filesystem::create_directories(dir_ + "/state/velaro");
    }
    void TearDown() override { unsetenv("XDG_STATE_HOME"); }

    // The first view saved by --output, with the options given before it.
    std::string Output(std::vector<std::string> options, const std::string& file, RunResult* run = nullptr) {
        const std::string png = dir_ + "/output.png";
        options.insert(options.end(), {"--output", png, file});
        const RunResult ran = RunProgram(Mono, options, "");
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        if (run != nullptr) *run = ran;
        return ReadFileForTest(png);
    }
    // Runs the script lines on the file; the pictures its "save" lines name (pic0.png, ...) in order.
    std::vector<std::string> Script(const std::string& lines, const std::string& file, int pictures,
                                    RunResult* run = nullptr, std::vector<std::string> options = {}) {
        const std::string script = WriteFileForTest(dir_ + "/script.txt", lines);
        options.insert(options.end(), {"--script", script, file});
        const RunResult ran = RunProgram(Mono, options, "", dir_);
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        if (run != nullptr) *run = ran;
        std::vector<std::string> shots;
        for (int i = 0; i < pictures; ++i) shots.push_back(ReadFileForTest(dir_ + "/pic" + std::to_string(i) + ".png"));
        return shots;
    }
    std::string Store() const { return ReadFileForTest(dir_ + "/state/velaro/up-axes"); }

    std::string dir_, model_;
};

TEST_F(UpChoice, F4GoesRoundTheSixAxesAndComingRoundForgetsTheChoice) {
    std::string lines = "save pic0.png\n";
    for (int i = 1; i <= 6; ++i) lines += "key F4\nsave pic" + std::to_string(i) + ".png\n";
    RunResult run;
    const std::vector<std::string> shots = Script(lines, model_, 7, &run);
    for (const std::string& shot : shots) ASSERT_FALSE(shot.empty());
    // Every axis shows another picture, and the sixth turn is back at the file's own.
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) EXPECT_TRUE(shots[i] != shots[j]) << i << " and " << j;
    EXPECT_TRUE(shots[6] == shots[0]);
    // The same pictures --up gives, in the order +Y (the file's own), +Z, -Y, -Z, +X, -X.
    const char* order[] = {"+Y", "+Z", "-Y", "-Z", "+X", "-X"};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Output({"--up", order[i]}, model_) == shots[i]) << order[i];
    size_t at = 0;
    for (int i = 1; i <= 6; ++i) {
        const std::string said = i < 6 ? std::string("up axis ") + order[i] + ", remembered for this file"
                                       : "up axis +Y, the file's own: no choice remembered for it now";
        at = run.err.find(said, at);
        EXPECT_NE(at, std::string::npos) << said << "\n" << run.err;
    }
    EXPECT_FALSE(FileExistsForTest(dir_ + "/state/velaro/up-axes")) << Store();
}

TEST_F(UpChoice, TheFilesOwnAxisLeadsTheRoundSoThatAYUpModelInAZUpFormatStandsAfterOneKey) {
    // The L along +y in an STL file, whose format is z-up: it lies, and one F4 stands it.
    const std::string stl = WriteFileForTest(dir_ + "/shape.stl", BinaryStl("L", ShapeAlongY()));
    std::string lines;
    for (int i = 0; i < 6; ++i) lines += "key F4\nsave pic" + std::to_string(i) + ".png\n";
    RunResult run;
    const std::vector<std::string> shots = Script(lines, stl, 6, &run);
    const char* order[] = {"+Y", "-Y", "-Z", "+X", "-X", "+Z"};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Output({"--up", order[i]}, stl) == shots[i]) << order[i];
    EXPECT_TRUE(shots[0] == Output({}, model_)) << "the L stands as the OBJ does";
    EXPECT_TRUE(shots[5] == Output({}, stl)) << "round to the format's own";
    EXPECT_NE(run.err.find("up axis +Z, the file's own"), std::string::npos) << run.err;
}

TEST_F(UpChoice, TheChoiceIsUsedOnTheNextStartAndTheUpOptionWinsOverIt) {
    const std::string own = Output({}, model_);
    const std::vector<std::string> turned = Script("key F4\nsave pic0.png\n", model_, 1);
    ASSERT_TRUE(turned[0] != own);
    EXPECT_NE(Store().find("+Z "), std::string::npos) << Store();
    EXPECT_TRUE(Output({}, model_) == turned[0]);
    // The same file by another name (a symbolic link) is the same file.
    ASSERT_EQ(symlink(model_.c_str(), (dir_ + "/link.obj").c_str()), 0);
    EXPECT_TRUE(Output({}, dir_ + "/link.obj") == turned[0]);
    EXPECT_TRUE(Output({"--up", "+Y"}, model_) == own);
    // The next F4 goes on from the remembered axis; round to the file's own, the entry goes.
    const std::vector<std::string> next = Script("key F4\nsave pic0.png\n", model_, 1);
    EXPECT_TRUE(next[0] == Output({"--up", "-Y"}, model_));
    Script("key F4\nkey F4\nkey F4\nkey F4\n", model_, 0);
    EXPECT_FALSE(FileExistsForTest(dir_ + "/state/velaro/up-axes")) << Store();
    EXPECT_TRUE(Output({}, model_) == own);
    // F4 after --up turns from the axis asked for, and is remembered as any choice is.
    const std::vector<std::string> fromAsked = Script("key F4\nsave pic0.png\n", model_, 1, nullptr, {"--up", "-Y"});
    EXPECT_TRUE(fromAsked[0] == Output({"--up", "-Z"}, model_));
    EXPECT_NE(Store().find("-Z "), std::string::npos) << Store();
}

TEST_F(UpChoice, ADamagedStoreIsPassedOverWithOneLine) {
    const std::string own = Output({}, model_);
    WriteFileForTest(dir_ + "/state/velaro/up-axes", "velaro up axes 1\n+Z 99 /\x01\xff garbage");
    RunResult run;
    EXPECT_TRUE(Output({}, model_, &run) == own);
    size_t lines = 0;
    for (size_t at = run.err.find("up-axes"); at != std::string::npos; at = run.err.find("up-axes", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << run.err;
    // An entry for the file naming no axis is passed over too; the next F4 writes a sound store.
    const std::string key = model_ + "\n";
    WriteFileForTest(dir_ + "/state/velaro/up-axes",
                     "velaro up axes 1\nsideways " + std::to_string(ReadFileForTest(model_).size()) + " " + key);
    EXPECT_TRUE(Output({}, model_, &run) == own);
    EXPECT_NE(run.err.find("\"sideways\" is not an axis"), std::string::npos) << run.err;
    Script("key F4\n", model_, 0);
    EXPECT_EQ(Store().substr(0, 20), "velaro up axes 1\n+Z ");
}

TEST_F(UpChoice, TheAsciiReadersFilesAndTheBoxSceneStayAsTheyAreWithANotice) {
    const std::string torus = std::string(VELARO_SOURCE_DIR) + "/samples/torus.asc";
    for (const std::string& file : {torus, std::string("")}) {
        SCOPED_TRACE(file.empty() ? "box scene" : file);
        RunResult run;
        const std::string script = WriteFileForTest(dir_ + "/script.txt", "save pic0.png\nkey F4\nsave pic1.png\n");
        std::vector<std::string> args = {"--script", script};
        if (!file.empty()) args.push_back(file);
        run = RunProgram(Mono, args, "", dir_);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(ReadFileForTest(dir_ + "/pic0.png") == ReadFileForTest(dir_ + "/pic1.png"));
        EXPECT_NE(run.err.find("the up axis (F4) applies to imported files"), std::string::npos) << run.err;
        EXPECT_FALSE(FileExistsForTest(dir_ + "/state/velaro/up-axes"));
    }
}

}  // namespace
