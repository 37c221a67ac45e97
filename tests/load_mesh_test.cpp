// The one door into the mesh readers: which reader a file gets, whether the scene is fitted, and what
// is said about a file that held no mesh.
#include "meshio/load_mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/store.h"
#include "tests/support/engine_reset.h"
#include "tests/support/test_support.h"

namespace {

const std::string Samples = std::string(VELARO_SOURCE_DIR) + "/samples/";

std::string ReadSample(const std::string& name) { return ReadFileForTest(Samples + name); }

// A binary STL that holds no triangle: the 80-byte header and a count of 0.
std::string EmptyBinaryStl() { return std::string(80, ' ') + std::string(4, '\0'); }

class LoadMeshTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }

    MeshLoad Load(const std::string& path, FitChoice fit) {
        testing::internal::CaptureStdout();
        const MeshLoad load = LoadMeshFile(path, ImportSettings{fit}, 0);
        console_ = testing::internal::GetCapturedStdout();
        return load;
    }
    std::string console_;
};

TEST_F(LoadMeshTest, TheReaderAndTheChoiceDecideTheFit) {
    struct Case {
        const char* sample;
        FitChoice fit;
        bool imported, fitted;
    };
    for (const Case& c : std::vector<Case>{
             {"torus.asc", FitChoice::Default, false, false},
             {"torus.asc", FitChoice::Fit, false, true},
             {"torus.asc", FitChoice::NoFit, false, false},
             {"torus.obj", FitChoice::Default, true, true},
             {"torus.obj", FitChoice::Fit, true, true},
             {"torus.obj", FitChoice::NoFit, true, false},
         }) {
        ResetEngineForTest();
        const MeshLoad load = Load(Samples + c.sample, c.fit);
        const std::string what = std::string(c.sample) + " with choice " + std::to_string(static_cast<int>(c.fit));
        EXPECT_EQ(load.outcome, MeshLoad::Read) << what;
        EXPECT_EQ(load.imported, c.imported) << what;
        EXPECT_EQ(load.fitted, c.fitted) << what;
        EXPECT_EQ(load.note, "") << what;
        EXPECT_GT(FaceCount, 0) << what;
        EXPECT_NE(console_.find("Ready."), std::string::npos) << what << ": " << console_;
    }
}

TEST_F(LoadMeshTest, AFileWithoutAMeshGetsANoteOnWhatItLooksLike) {
    const std::string dir = TempDirForTest();
    struct Case {
        const char* name;
        std::string bytes;
        MeshLoad::Outcome outcome;
        bool imported;
        const char* note;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing.asc", "", MeshLoad::NothingRead, false, "the file is empty"},
             {"object.asc", "Named object: \"Nothing\"\r\nTri-mesh, Vertices: 0 Faces: 0\r\n", MeshLoad::NothingRead,
              false, ""},
             {"model.asc", ReadSample("torus.stl"), MeshLoad::NothingRead, false,
              "it looks like a binary STL mesh; a name ending in .stl reads it as one"},
             {"model.dat", ReadSample("torus.stl"), MeshLoad::NothingRead, false,
              "it looks like a binary STL mesh; a name ending in .stl reads it as one"},
             // Points and no face, in a file whose name already says what it is: nothing to add.
             {"points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", MeshLoad::NothingRead, true, ""},
             // What the importer refuses is said through its reason, never a note.
             {"nothing.obj", "", MeshLoad::Failed, true, ""},
             {"empty.stl", EmptyBinaryStl(), MeshLoad::Failed, true, ""},
         }) {
        ResetEngineForTest();
        const MeshLoad load = Load(WriteFileForTest(dir + "/" + c.name, c.bytes), FitChoice::Default);
        EXPECT_EQ(load.outcome, c.outcome) << c.name << ": " << load.reason;
        EXPECT_EQ(load.imported, c.imported) << c.name;
        EXPECT_EQ(load.note, c.note) << c.name;
        EXPECT_EQ(load.reason.empty(), c.outcome != MeshLoad::Failed) << c.name << ": " << load.reason;
        EXPECT_EQ(FaceCount, 0) << c.name;
    }
}

TEST_F(LoadMeshTest, TheFoundTestIsTheReadersOwn) {
    const std::string dir = TempDirForTest();
    EXPECT_TRUE(MeshFileFound(Samples + "torus.asc"));
    EXPECT_FALSE(MeshFileFound(dir + "/missing.asc"));
    EXPECT_FALSE(MeshFileFound(dir));  // a directory cannot be read as a mesh
    EXPECT_FALSE(MeshFileFound("/dev/null"));  // nor can a device
}

}  // namespace
