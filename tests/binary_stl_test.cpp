// The direct binary STL reader: the same meshes as the importer gives, the same store, the files it
// leaves to the importer, and a stop between blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "mesh/fit.h"
#include "mesh/store.h"
#include "meshio/import/assimp_mesh.h"
#include "meshio/import/binary_stl.h"
#include "meshio/import/imported_store.h"
#include "meshio/load_mesh.h"
#include "meshio/reader_choice.h"
#include "machine/keyboard.h"
#include "system/termination_signals.h"
#include "tests/support/mesh_file_support.h"
#include "tests/support/engine_reset.h"
#include "tests/support/test_support.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

// A binary STL of the given corners (nine singles a triangle), header text and attribute bytes.
std::string StlOf(const std::string& header, const std::vector<float>& corners, uint16_t attribute = 0) {
    std::string out = header;
    out.resize(80, ' ');
    const auto put = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    const uint32_t count = static_cast<uint32_t>(corners.size() / 9);
    put(&count, 4);
    for (uint32_t t = 0; t < count; ++t) {
        const float normal[3] = {0, 0, 1};
        put(normal, sizeof normal);
        put(&corners[9 * t], 36);
        put(&attribute, 2);
    }
    return out;
}

std::vector<float> CornersOf(const AscMesh& mesh) {
    std::vector<float> corners;
    for (const AscTriangle& f : mesh.faces)
        for (int k : {f.a, f.b, f.c})
            corners.insert(corners.end(), {float(mesh.vertices[k].x), float(mesh.vertices[k].y), float(mesh.vertices[k].z)});
    return corners;
}

// The triangles in a shuffled order: corners of one position then lie far apart in the file.
std::vector<float> Shuffled(std::vector<float> corners) {
    std::mt19937 random(8);
    for (size_t t = corners.size() / 9; t > 1; --t) {
        const size_t other = random() % t;
        for (int k = 0; k < 9; ++k) std::swap(corners[9 * (t - 1) + k], corners[9 * other + k]);
    }
    return corners;
}

struct Read {
    bool ok = false;
    std::vector<ImportedMesh> meshes;
    std::string reason;
    std::vector<float> progress;
    OtherPrimitives others;
};

Read Direct(const std::string& path, DirectRead want = DirectRead::Read) {
    Read r;
    ImportResult result;
    const DirectRead got = ReadBinaryStl(FileToReadFor(path, ImportSettings()),
                                            ReaderCalls{[&r](float d) { r.progress.push_back(d); }, nullptr}, result);
    EXPECT_EQ(static_cast<int>(want), static_cast<int>(got)) << path;
    r.ok = got == DirectRead::Read;
    r.others = result.others;
    r.meshes = std::move(result.meshes);
    r.reason = result.reason;
    return r;
}

Read ThroughImporter(const std::string& path) {
    Read r;
    ImportResult result;
    r.ok = ReadImportedFile(FileToReadFor(path, ImportSettings()),
                            ReaderCalls{[&r](float d) { r.progress.push_back(d); }, nullptr}, result);
    EXPECT_EQ(0u, result.badFaces);
    r.others = result.others;
    r.meshes = std::move(result.meshes);
    r.reason = result.reason;
    return r;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

// Files of every shape the reader takes: shared corners, collapsed triangles, coordinates that are
// -0 or as large as taken, headers that look like text or carry a colour, a name in capitals, many blocks,
// and triangles in no order (the corners of one position far apart).
TEST(BinaryStl, GivesWhatTheImporterGives) {
    const std::string dir = TempDirForTest();
    std::vector<float> collapsed = CornersOf(Box({0, 0, 0}, {4, 5, 6}));
    collapsed.insert(collapsed.end(), {1, 1, 1, 1, 1, 1, 2, 3, 4});      // two corners in one place
    collapsed.insert(collapsed.end(), {7, 7, 7, 7, 7, 7, 7, 7, 7});      // a point
    collapsed.insert(collapsed.end(), {9, 9, 9, 8, 8, 8, 9, 9, 9});      // first and last corners meet
    const std::vector<float> odd = {0, -0.0f, 1, -0.0f, 2, 3, 0, 4, 5,  // -0 becomes 0
                                    0, 0, 1, 0, 2, 3, 0, 4, 5,          // the same triangle, spelt plainly
                                    1e18f, 1, 1, 2, 2, 2, 3, 3, -0.0f};  // the largest coordinate taken
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"torus.stl", StlOf("binary STL: torus", CornersOf(Torus(190, 65, 40, 20)))},
        {"BLOCKS.STL", StlOf("binary STL: fine", CornersOf(FineTorus(200, 60)))},  // 24,000 records
        {"shuffled.stl", StlOf("", Shuffled(CornersOf(FineTorus(300, 150))))},
        {"collapsed.stl", StlOf("", collapsed)},
        {"odd.stl", StlOf("COLOR=\x10\x20\x30\xFF then more", odd, 0x8123)},
        {"solid.stl", StlOf("solid looks like text", CornersOf(Pyramid({0, 0, 0}, 5, 5)))},
        {"points.stl", StlOf("only points", {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2})},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFileForTest(dir + "/" + c.name, c.bytes);
        const Read direct = Direct(path);
        const Read importer = ThroughImporter(path);
        ASSERT_TRUE(importer.ok) << c.name << ": " << importer.reason;
        ASSERT_EQ(importer.meshes.size(), direct.meshes.size()) << c.name;
        // The faces counted as the importer counts them, those without area (collapsed) among them.
        EXPECT_EQ(importer.others.faces, direct.others.faces) << c.name;
        EXPECT_EQ(importer.others.facesWithoutArea, direct.others.facesWithoutArea) << c.name;
        for (size_t m = 0; m < direct.meshes.size(); ++m) {
            EXPECT_EQ(importer.meshes[m].name, direct.meshes[m].name) << c.name;
            EXPECT_TRUE(SameBits(importer.meshes[m].positions, direct.meshes[m].positions)) << c.name;
            EXPECT_EQ(importer.meshes[m].indices, direct.meshes[m].indices) << c.name;
            EXPECT_EQ(0u, direct.meshes[m].simplifiedFrom);
        }
        // A running share of the work, rising to done.
        ASSERT_FALSE(direct.progress.empty());
        for (size_t k = 1; k < direct.progress.size(); ++k) EXPECT_LE(direct.progress[k - 1], direct.progress[k]);
        EXPECT_EQ(0.0f, direct.progress.front());
        EXPECT_EQ(1.0f, direct.progress.back());
        EXPECT_EQ(importer.progress.back(), direct.progress.back());
    }
    EXPECT_TRUE(Direct(dir + "/points.stl").meshes.empty());  // every triangle collapsed: nothing to show
    EXPECT_GT(Direct(dir + "/BLOCKS.STL").progress.size(), 3u);  // a percentage for every block
}

// A coordinate that is not finite or lies beyond LargestCoordinate refuses the file, as the importer
// does, with its reason, wherever the record lies (the first block or a later one).
TEST(BinaryStl, RefusesWhatTheImporterRefuses) {
    const std::string dir = TempDirForTest();
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const std::vector<float> fine = CornersOf(FineTorus(200, 60));  // 24,000 records: three blocks
    int n = 0;
    for (const float bad : {inf, -inf, nan, 2e18f, -1.5e18f}) {
        for (const size_t record : {size_t{0}, fine.size() / 9 - 1}) {
            std::vector<float> corners = fine;
            corners[9 * record + 4] = bad;
            const std::string path =
                WriteFileForTest(dir + "/bad" + std::to_string(n++) + ".stl", StlOf("", corners));
            const Read direct = Direct(path, DirectRead::Failed);
            const Read importer = ThroughImporter(path);
            EXPECT_FALSE(importer.ok);
            EXPECT_EQ(importer.reason, direct.reason) << bad << " in record " << record;
            EXPECT_TRUE(direct.meshes.empty());
        }
    }
}

// Asked for an up axis, the reader stands the mesh up as the importer does.
TEST(BinaryStl, StandsTheMeshUpAsTheImporterDoes) {
    const std::string path = WriteFileForTest(TempDirForTest() + "/up.stl", StlOf("", CornersOf(Torus(190, 65, 20, 10))));
    for (const UpAxis up : {UpAxis::File, UpAxis::PlusX, UpAxis::MinusY, UpAxis::PlusY, UpAxis::MinusZ}) {
        ImportSettings settings;
        settings.up = up;
        const FileToRead file = FileToReadFor(path, settings);
        ImportResult directRead, importerRead;
        ASSERT_EQ(static_cast<int>(DirectRead::Read), static_cast<int>(ReadBinaryStl(file, ReaderCalls(), directRead)));
        ASSERT_TRUE(ReadImportedFile(file, ReaderCalls(), importerRead)) << importerRead.reason;
        const std::vector<ImportedMesh>& direct = directRead.meshes;
        const std::vector<ImportedMesh>& importer = importerRead.meshes;
        ASSERT_EQ(1u, direct.size());
        ASSERT_EQ(1u, importer.size());
        EXPECT_TRUE(SameBits(importer[0].positions, direct[0].positions)) << static_cast<int>(up);
        EXPECT_EQ(importer[0].indices, direct[0].indices);
    }
}

// What is not a binary STL with records, or cannot be opened, is the importer's, which says what it says.
TEST(BinaryStl, LeavesEverythingElseToTheImporter) {
    const std::string dir = TempDirForTest();
    const std::string torus = StlOf("binary STL", CornersOf(Torus(190, 65, 8, 4)));
    const std::string cases[][2] = {
        {"empty.stl", StlOf("no records", {})},
        {"short.stl", torus.substr(0, torus.size() - 1)},
        {"long.stl", torus + "x"},
        {"header.stl", torus.substr(0, 50)},
        {"ascii.stl", AsciiStl("TEXT", Torus(190, 65, 8, 4))},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFileForTest(dir + "/" + c[0], c[1]);
        Direct(path, DirectRead::NotForThisReader);
    }
    Direct(dir + "/missing.stl", DirectRead::NotForThisReader);
    Direct(dir, DirectRead::NotForThisReader);
}

// A request to close the viewer stops the reading before the next block.
TEST(BinaryStl, AStopRequestEndsTheReading) {
    const std::string path = WriteFileForTest(TempDirForTest() + "/fine.stl", StlOf("", CornersOf(FineTorus(200, 60))));
    RequestClose();
    const Read stopped = Direct(path, DirectRead::Stopped);
    ResetKeyboard();
    EXPECT_TRUE(stopped.meshes.empty());
    EXPECT_EQ(1u, Direct(path).meshes.size());
}

// Through the viewer's own loading (in the import child), a binary STL fills the store as the
// importer's meshes do, collapsed triangles included, and the console lines end the same way.
TEST(BinaryStl, TheStoreHoldsWhatTheImportersMeshesGive) {
    const std::string dir = TempDirForTest();
    std::vector<float> corners = CornersOf(FineTorus(120, 40));  // simplified to the room
    corners.insert(corners.end(), {1, 1, 1, 1, 1, 1, 2, 3, 4});
    const std::vector<float> small = CornersOf(Torus(190, 65, 20, 10));
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"big.stl", StlOf("", corners)},
                                      std::pair<std::string, std::string>{"small.stl", StlOf("", small)}}) {
        const std::string path = WriteFileForTest(dir + "/" + name, bytes);
        for (const bool sized : {true, false}) {
            ResetEngineForTest();
            testing::internal::CaptureStdout();
            const MeshLoad load = LoadMeshFile(path, ImportSettings{sized ? FitChoice::Fit : FitChoice::NoFit}, 3);
            const std::string out = testing::internal::GetCapturedStdout();
            ASSERT_EQ(MeshLoad::Read, load.outcome) << load.reason;
            const std::vector<Vertex> vertices(VertexTable, VertexTable + VertexCount);
            std::vector<Face> faces(FaceTable, FaceTable + FaceCount);

            ResetEngineForTest();
            Read importer = ThroughImporter(path);
            ASSERT_TRUE(importer.ok);
            SimplifyToRoom(importer.meshes, FaceRoom(), VertexRoom());
            const long double scale = sized ? ScaleToRadius(importer.meshes, BoxSceneRadius) : 0.1L;
            testing::internal::CaptureStdout();
            AppendImportedMeshes(importer.meshes, scale, 3);
            const std::string objectLines = testing::internal::GetCapturedStdout();
            ASSERT_EQ(vertices.size(), static_cast<size_t>(VertexCount)) << name;
            ASSERT_EQ(faces.size(), static_cast<size_t>(FaceCount)) << name;
            EXPECT_EQ(0, std::memcmp(vertices.data(), VertexTable, sizeof(Vertex) * vertices.size())) << name;
            EXPECT_EQ(0, std::memcmp(faces.data(), FaceTable, sizeof(Face) * faces.size())) << name;
            EXPECT_TRUE(ImportPercentagesGrow(out)) << name;
            EXPECT_NE(out.find("100.0 %" + objectLines + "\rReady.\n"), std::string::npos) << out;
        }
    }
}

}  // namespace
