// The importer's program without assimp (velaro-import-direct), run as the viewer runs it: the
// files its direct readers read come back as meshes (or a refusal), the ones they leave as "not
// direct" alone. tests/startup_libraries_test.sh shows that it loads no libassimp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meshio/import/import_work.h"
#include "meshio/load_mesh.h"
#include "meshio/reader_choice.h"
#include "sandbox/importer_process.h"
#include "sandbox/isolated.h"
#include "system/machine_memory.h"
#include "system/model_file.h"
#include "tests/support/test_support.h"

namespace {

const std::string Triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// The kinds of the messages the program sent for the file (progress left out), and how it ended.
std::string Answer(const std::string& path, DirectReader reader, IsolatedEnd& end) {
    ImportRequest request;
    request.file = FileToReadFor(path, ImportSettings());
    request.direct = reader;
    request.faceRoom = request.vertexRoom = 1000;
    ModelFile model;
    EXPECT_TRUE(OpenModelFile(path, model));
    IsolationLimits limits;
    limits.addressSpace = MappedAddressSpace() + ImportAddressSpace(model.stored, 1ull << 32);
    limits.seconds = 60;
    limits.program = {ImporterProgram(true), RequestArguments(request), {model.fd, model.folderFd}};
    std::string kinds, reason;
    end = RunIsolated(nullptr,
                      [&kinds](ImportMessage kind, const std::string&) {
                          if (kind != ImportMessage::Progress) kinds += static_cast<char>(kind);
                      },
                      limits, reason);
    CloseModelFile(model);
    return kinds;
}

TEST(DirectImporter, AnswersWithMeshesOrLeavesTheFileToTheImporterWithAssimp) {
    ASSERT_FALSE(ImporterProgram(true).empty());
    const std::string dir = TempDirForTest();
    const std::string stl = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                            "endloop\nendfacet\nendsolid t\n";
    const struct {
        const char* name;
        std::string text;
        DirectReader reader;
        std::string kinds;  // O others, M meshes, E error, D not direct
    } cases[] = {
        {"plain.obj", Triangle, DirectReader::Obj, "OM"},
        {"ascii.stl", stl, DirectReader::Stl, "OM"},
        {"group.obj", "g A\n" + Triangle, DirectReader::Obj, "D"},         // a group: the importer's
        {"material.obj", "mtllib m.mtl\n" + Triangle, DirectReader::Obj, "D"},  // names another file
        {"points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", DirectReader::Obj, "D"},  // no faces: a point cloud
        {"unsound.obj", "v 0 0 1e39\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", DirectReader::Obj, "OE"},
        // A format without a direct reader: never sent here by the viewer, and left all the same.
        {"t.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", DirectReader::None, "D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IsolatedEnd end = IsolatedEnd::Failed;
        const std::string path = WriteFileForTest(dir + "/" + c.name, c.text);
        EXPECT_EQ(Answer(path, c.reader, end), c.kinds);
        EXPECT_EQ(end, IsolatedEnd::Finished);
    }
}

}  // namespace
