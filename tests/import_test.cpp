// The import path between the importer and the store: welding, room sharing, simplification, the
// hand-over packing, the store's objects, fitting, and what a file's first bytes look like.
#include <assimp/Exporter.hpp>
#include <assimp/IOStream.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "mesh/box_scene.h"
#include "mesh/fit.h"
#include "mesh/geometry.h"
#include "mesh/store.h"
#include "meshio/import/assimp_io.h"
#include "meshio/import/assimp_mesh.h"
#include "meshio/import/importer_extensions.h"
#include "meshio/file_kind.h"
#include "meshio/import/import_work.h"
#include "meshio/import/imported_store.h"
#include "meshio/load_mesh.h"
#include "meshio/reader_choice.h"
#include "system/model_file.h"
#include "meshio/import/mesh_wire.h"
#include "mesh/share_room.h"
#include "meshio/import/simplify.h"
#include "mesh/weld.h"
#include "mesh/up_axis.h"
#include "mesh/winding.h"
#include "tests/support/engine_reset.h"
#include "tests/support/mesh_file_support.h"
#include "tests/support/test_support.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

// A mesh as separate triangles, three corners of its own for each, as a binary STL stores it.
struct Soup {
    std::vector<float> positions;
    std::vector<uint32_t> indices;
};

Soup SoupOf(const AscMesh& mesh) {
    Soup soup;
    for (const AscTriangle& f : mesh.faces)
        for (int corner : {f.a, f.b, f.c}) {
            const AscPoint& v = mesh.vertices[corner];
            soup.positions.insert(soup.positions.end(), {float(v.x), float(v.y), float(v.z)});
            soup.indices.push_back(static_cast<uint32_t>(soup.indices.size()));
        }
    return soup;
}

ImportedMesh Weld(Soup soup, size_t* dropped = nullptr) {
    ImportedMesh mesh;
    const size_t d = WeldTriangles(soup.positions.data(), soup.positions.size() / 3, soup.indices, mesh);
    if (dropped != nullptr) *dropped = d;
    return mesh;
}

std::vector<float> Corner(const ImportedMesh& mesh, size_t face, int k) {
    const uint32_t v = mesh.indices[3 * face + k];
    return {mesh.positions[3 * v], mesh.positions[3 * v + 1], mesh.positions[3 * v + 2]};
}

TEST(ImporterExtensions, TheViewersListIsTheLibrarysOwn) {
    // The viewer knows the extensions from a list the build took from the library: every extension
    // the library names, in any case the library accepts, and nothing else.
    std::string list;
    Assimp::Importer importer;
    importer.GetExtensionList(list);
    std::vector<std::string> asked = {"", ".", ".asc", ".png", ".txt", ".objx", ".st", std::string(".obj\0", 5)};
    for (size_t start = 0; start < list.size();) {
        const size_t end = std::min(list.find(';', start), list.size());
        const std::string item = list.substr(start, end - start);
        start = end + 1;
        ASSERT_EQ(item.compare(0, 2, "*."), 0) << item;
        asked.push_back(item.substr(1));
    }
    ASSERT_GT(asked.size(), 40u);
    for (const std::string& extension : asked) {
        std::string lower = extension;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool library = lower.find('\0') == std::string::npos && importer.IsExtensionSupported(lower.c_str());
        EXPECT_EQ(ImporterReadsExtension(lower), library) << "'" << lower << "'";
    }
    EXPECT_TRUE(ImporterReadsExtension(".obj") && ImporterReadsExtension(".stl") && ImporterReadsExtension(".glb"));
}

TEST(Weld, SharedCornersBecomeOneVertexInTheOrderOfFirstUse) {
    const AscMesh torus = OnGrid(Torus(190, 65, 8, 4));
    const ImportedMesh mesh = Weld(SoupOf(torus));
    EXPECT_EQ(mesh.VertexTotal(), torus.vertices.size());  // every corner is shared
    ASSERT_EQ(mesh.FaceTotal(), torus.faces.size());
    // Every face keeps its corners, in their order (the winding), and the vertices are numbered
    // as the faces first use them.
    uint32_t next = 0;
    for (size_t f = 0; f < torus.faces.size(); ++f) {
        const int corners[3] = {torus.faces[f].a, torus.faces[f].b, torus.faces[f].c};
        for (int k = 0; k < 3; ++k) {
            const AscPoint& v = torus.vertices[corners[k]];
            EXPECT_EQ(Corner(mesh, f, k), (std::vector<float>{float(v.x), float(v.y), float(v.z)}));
            const uint32_t index = mesh.indices[3 * f + k];
            EXPECT_LE(index, next);
            if (index == next) ++next;
        }
    }
}

TEST(Weld, AnIndexedMeshWeldsAsItsSeparateTriangles) {
    // The torus with shared vertices, each position stored twice under two numbers (as a seam of
    // split normals leaves it) and used in the shuffled order of the faces: the same mesh as its
    // separate triangles give, numbers included.
    const AscMesh torus = OnGrid(Torus(190, 65, 12, 6));
    Soup indexed;
    const uint32_t count = static_cast<uint32_t>(torus.vertices.size());
    for (int copy = 0; copy < 2; ++copy)
        for (const AscPoint& v : torus.vertices)
            indexed.positions.insert(indexed.positions.end(), {float(v.x), float(v.y), float(v.z)});
    for (size_t f = 0; f < torus.faces.size(); ++f) {
        const AscTriangle& t = torus.faces[(f * 7) % torus.faces.size()];
        const uint32_t other = f % 2 == 0 ? 0 : count;
        indexed.indices.insert(indexed.indices.end(), {uint32_t(t.a) + other, uint32_t(t.b), uint32_t(t.c) + other});
    }
    AscMesh shuffled = torus;
    for (size_t f = 0; f < torus.faces.size(); ++f) shuffled.faces[f] = torus.faces[(f * 7) % torus.faces.size()];
    ASSERT_LT(indexed.positions.size() / 3, indexed.indices.size());
    const ImportedMesh a = Weld(indexed), b = Weld(SoupOf(shuffled));
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.VertexTotal(), torus.vertices.size());
}

TEST(Weld, BadCornersDegenerateFacesAndOddCoordinates) {
    // Five vertices: 1 and 4 lie at the same place; 2 has a NaN and an infinity; 3 has -0.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Soup soup;
    soup.positions = {0, 0, 1, /*1*/ 1, 0, 0, /*2*/ nan, inf, 2, /*3*/ -0.0f, 1, 0, /*4*/ 1, 0, 0};
    soup.indices = {0, 1, 3,   // kept
                    0, 1, 5,   // 5 does not exist: dropped and counted
                    1, 4, 3,   // 1 and 4 weld: no area left, dropped
                    2, 0, 3,   // kept, the NaN and infinity read as 0
                    4, 3, 99}; // dropped and counted
    size_t dropped = 0;
    const ImportedMesh mesh = Weld(soup, &dropped);
    EXPECT_EQ(dropped, 2u);
    ASSERT_EQ(mesh.FaceTotal(), 2u);
    EXPECT_EQ(mesh.VertexTotal(), 4u);
    EXPECT_EQ(Corner(mesh, 1, 0), (std::vector<float>{0, 0, 2}));
    uint32_t minusZero;
    const float z = Corner(mesh, 0, 2)[0];
    std::memcpy(&minusZero, &z, 4);
    EXPECT_EQ(minusZero, 0u) << "-0 is written as 0";
}

TEST(ShareRoom, SmallPartsStayWholeAndEveryOtherKeepsAFew) {
    struct Case {
        std::vector<size_t> sizes;
        size_t room;
        std::vector<size_t> shares;
    };
    std::vector<size_t> sixtyCubes(60, 12), sixtyShares(60, 12);
    sixtyCubes.insert(sixtyCubes.begin(), 19800);
    sixtyShares.insert(sixtyShares.begin(), 3198 - 720);
    for (const Case& c : std::vector<Case>{
             {{10, 20}, 100, {10, 20}},          // everything fits
             {{100, 300}, 100, {30, 70}},        // neither fits its even share: 12 each, then in proportion
             {{1, 1, 1}, 2, {1, 1, 0}},          // less room than parts: the first largest get one
             {{100000, 12}, 3199, {3187, 12}},   // a small mesh beside a huge one stays whole
             {sixtyCubes, 3198, sixtyShares},    // sixty cubes beside a sphere keep their twelve faces
             {{5, 0, 5}, 4, {2, 0, 2}},          // an even share below the minimum
             {{40, 30, 2000, 1000}, 1000, {40, 30, 617, 313}},  // whole, whole, then in proportion
             {{}, 10, {}},
         }) {
        const std::vector<size_t> shares = ShareRoom(c.sizes, c.room);
        SCOPED_TRACE(c.room);
        if (c.sizes.size() < 10)
            EXPECT_EQ(shares, c.shares);
        else
            EXPECT_TRUE(shares == c.shares);
        size_t total = 0, wanted = 0;
        for (size_t i = 0; i < shares.size(); ++i) {
            EXPECT_LE(shares[i], c.sizes[i]);
            total += shares[i];
            wanted += c.sizes[i];
        }
        EXPECT_EQ(total, std::min(wanted, c.room));
    }
    // Without a minimum, in proportion only: 300 left after the whole one.
    EXPECT_EQ(ShareRoom({1000, 500, 100}, 400, 0), (std::vector<size_t>{200, 100, 100}));
    // Many parts of many sizes, too many for twelve faces each: every part keeps all of itself or at
    // least an even share of the room (ten faces).
    std::vector<size_t> house;
    for (size_t i = 0; i < 294; ++i) house.push_back(4 + (i * 7919) % 400);
    const std::vector<size_t> shares = ShareRoom(house, 3198);
    for (size_t i = 0; i < house.size(); ++i) EXPECT_GE(shares[i], std::min<size_t>(house[i], 10)) << i;
}

// The bounding box of a mesh's vertices.
std::vector<float> Bounds(const ImportedMesh& mesh) {
    std::vector<float> b = {INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        b[i % 3] = std::min(b[i % 3], mesh.positions[i]);
        b[3 + i % 3] = std::max(b[3 + i % 3], mesh.positions[i]);
    }
    return b;
}

TEST(Simplify, LargeMeshesComeDownToTheRoomKeepingTheirOutline) {
    struct Case {
        int around, tube;
        size_t faces, vertices;
    };
    for (const Case& c : std::vector<Case>{{250, 200, 3199, 3198}, {250, 200, 500, 3198}, {250, 200, 3199, 100},
                                          {40, 20, 3199, 3198},
                                          // 300,000 faces: brought down further by the coarse pass first.
                                          {500, 300, 65534, 65535}, {500, 300, 3199, 3198}}) {
        const ImportedMesh original = Weld(SoupOf(Torus(190, 65, c.around, c.tube)));
        ImportedMesh mesh = original;
        const bool simplified = SimplifyToFit(mesh, c.faces, c.vertices);
        const bool needed = original.FaceTotal() > c.faces || original.VertexTotal() > c.vertices;
        EXPECT_EQ(simplified, needed);
        EXPECT_LE(mesh.FaceTotal(), c.faces);
        EXPECT_LE(mesh.VertexTotal(), c.vertices);
        if (!needed) {
            EXPECT_EQ(mesh.indices, original.indices);
            continue;
        }
        EXPECT_GT(mesh.FaceTotal(), std::min(c.faces, c.vertices) / 2) << "most of the room is used";
        // Sound, and no vertex left over.
        std::set<uint32_t> used(mesh.indices.begin(), mesh.indices.end());
        EXPECT_EQ(used.size(), mesh.VertexTotal());
        EXPECT_LT(*used.rbegin(), mesh.VertexTotal());
        // The outline: the bounding box stays within 5 % of the torus's size.
        const std::vector<float> before = Bounds(original), after = Bounds(mesh);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(after[k], before[k], 0.05 * 510) << k;
    }
}

// Meshes whose coarse pass leaves fewer triangles than the room: a torus beside a floor a hundred
// times wider (the grid of the pass is the floor's), a large triangle beside a tight cluster.
TEST(Simplify, NoTargetExceedsWhatTheMeshHoldsAfterACoarsePass) {
    AscMesh scene = Torus(190, 65, 250, 200);
    const AscMesh floor = Ground(51000, 4, -300);
    const int base = static_cast<int>(scene.vertices.size());
    scene.vertices.insert(scene.vertices.end(), floor.vertices.begin(), floor.vertices.end());
    for (const AscTriangle& f : floor.faces) scene.faces.push_back({f.a + base, f.b + base, f.c + base});
    AscMesh cluster;
    cluster.vertices = {{-100, -100, 0}, {100, -100, 0}, {0, 100, 0}};
    cluster.faces = {{0, 1, 2}};
    for (int i = 0; i < 60000; ++i) {
        const double x = (i % 250) * 1e-4, y = (i / 250) * 1e-4;
        const int b = static_cast<int>(cluster.vertices.size());
        cluster.vertices.insert(cluster.vertices.end(), {{x, y, 1}, {x + 1e-4, y, 1}, {x, y + 1e-4, 1}});
        cluster.faces.push_back({b, b + 1, b + 2});
    }
    for (const AscMesh* shape : {&scene, &cluster}) {
        ImportedMesh mesh = Weld(SoupOf(*shape));
        ASSERT_GT(mesh.FaceTotal(), 60000u);
        EXPECT_TRUE(SimplifyToFit(mesh, 3199, 3198));
        EXPECT_LE(mesh.FaceTotal(), 3199u);
        EXPECT_LE(mesh.VertexTotal(), 3198u);
        EXPECT_GT(mesh.FaceTotal(), 0u) << "something is left";
        for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.VertexTotal());
    }
}

TEST(ImportFiles, OnlyTheModelsFolderAndBelowAreRead) {
    const std::string dir = TempDirForTest();
    std::filesystem::create_directories(dir + "/model/below");
    const std::string model = WriteFileForTest(dir + "/model/m.obj", "v 0 0 0\n");
    WriteFileForTest(dir + "/model/below/b.mtl", "x");
    WriteFileForTest(dir + "/outside.mtl", "x");
    std::filesystem::create_symlink(dir + "/outside.mtl", dir + "/model/link.mtl");
    std::vector<std::string> refused;
    ImportFiles files(model, [&](const std::string& name) { refused.push_back(name); });
    for (const std::string& name : {model, dir + "/model/below/b.mtl", dir + "/model/below/../below/b.mtl"}) {
        EXPECT_TRUE(files.Exists(name.c_str())) << name;
        Assimp::IOStream* stream = files.Open(name.c_str(), "rb");
        EXPECT_NE(stream, nullptr) << name;
        if (stream != nullptr) files.Close(stream);
    }
    for (const std::string& name : {dir + "/outside.mtl", dir + "/model/../outside.mtl", dir + "/model/link.mtl",
                                    std::string("/etc/passwd")}) {
        EXPECT_FALSE(files.Exists(name.c_str())) << name;
        EXPECT_EQ(files.Open(name.c_str(), "rb"), nullptr) << name;
    }
    EXPECT_EQ(refused, (std::vector<std::string>{dir + "/outside.mtl", dir + "/model/../outside.mtl",
                                                 dir + "/model/link.mtl", "/etc/passwd"}))
        << "each named once";
    EXPECT_EQ(files.Failure(), "");
}

// What the importer's program is told: the request comes back as it was sent, and arguments that
// are not one are refused rather than read as some other request.
TEST(ImportRequests, ComeBackAsTheyWereSentAndMalformedOnesAreRefused) {
    ImportRequest sent;
    sent.file = FileToReadFor("/some where/mo del.3ds", ImportSettings{FitChoice::Fit, UpAxis::MinusX});
    sent.direct = DirectReader::Obj;
    sent.faceRoom = 65531;
    sent.vertexRoom = 3198;
    const std::vector<std::string> args = RequestArguments(sent);
    ImportRequest got;
    ASSERT_TRUE(RequestFromArguments(args, got));
    EXPECT_EQ(got.file.name, sent.file.name);
    EXPECT_EQ(got.file.settings.up, UpAxis::MinusX);
    EXPECT_EQ(got.file.formatUp, sent.file.formatUp);
    EXPECT_EQ(got.file.fileNamesUp, sent.file.fileNamesUp);
    EXPECT_EQ(got.file.Up(), sent.file.Up());
    EXPECT_EQ(static_cast<int>(got.direct), static_cast<int>(DirectReader::Obj));
    EXPECT_EQ(got.faceRoom, 65531u);
    EXPECT_EQ(got.vertexRoom, 3198u);
    for (size_t wrong = 0; wrong < args.size(); ++wrong) {
        for (const std::string& value : {std::string(""), std::string("x"), std::string("9"), std::string("-1")}) {
            std::vector<std::string> bad = args;
            bad[wrong] = value;
            // A room of 9 and a name "x" or "9" or "-1" are requests too; every other change is not.
            const bool stillOne = (wrong == 4 || wrong == 5) ? value == "9" : wrong == 6 && !value.empty();
            ImportRequest read;
            EXPECT_EQ(RequestFromArguments(bad, read), stillOne) << "argument " << wrong << " as '" << value << "'";
        }
    }
    ImportRequest read;
    EXPECT_FALSE(RequestFromArguments({args.begin(), args.end() - 1}, read)) << "one argument short";
}

TEST(ImportLimits, TheLimitsFollowTheFilesSize) {
    constexpr unsigned long long MiB = 1ull << 20, GiB = 1ull << 30;
    EXPECT_EQ(DefaultImportSeconds(0), 30u);
    EXPECT_EQ(DefaultImportSeconds(1), 33u);
    EXPECT_EQ(DefaultImportSeconds(50000084), 30u + 3 * 51);
    EXPECT_EQ(DefaultImportSeconds(1189000000), 3597u) << "just below the ceiling";
    EXPECT_EQ(DefaultImportSeconds(1190000000), 3600u) << "the ceiling";
    EXPECT_EQ(DefaultImportSeconds(~0ull), 3600u) << "the ceiling, without overflow";
    EXPECT_EQ(ImportAddressSpace(44, 16 * GiB), 512 * MiB) << "the floor";
    EXPECT_EQ(ImportAddressSpace(50000084, 16 * GiB), 16 * 50000084ull) << "sixteen bytes a byte";
    EXPECT_EQ(ImportAddressSpace(GiB / 2, 16 * GiB), 8 * GiB) << "sixteen bytes a byte, up to the ceiling";
    EXPECT_EQ(ImportAddressSpace(GiB / 4, 8 * GiB), 4 * GiB);
    EXPECT_EQ(ImportAddressSpace(GiB / 2, 8 * GiB), 6 * GiB) << "three quarters of the machine";
    EXPECT_EQ(ImportAddressSpace(4 * GiB, 64 * GiB), 8 * GiB) << "the ceiling on a large machine";
    EXPECT_EQ(ImportAddressSpace(4 * GiB, 256 * MiB), 512 * MiB) << "never below the floor";
    EXPECT_EQ(ImportAddressSpace(~0ull, 0), 8 * GiB) << "no overflow";
    // What a file occupies: its blocks, never more than its size (the last block's slack).
    EXPECT_EQ(StoredBytes(1ull << 40, 4096), 4096u) << "a sparse terabyte";
    EXPECT_EQ(StoredBytes(100, 4096), 100u);
}

TEST(ImportLimits, WithoutAProcessOfItsOwnNothingIsImported) {
    const std::string path = std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj";
    const int faces = FaceCount, vertices = VertexCount;
    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> taken;
    for (int fd; (fd = dup(0)) >= 0;) taken.push_back(fd);
    // Three descriptors free: the model and its folder can be opened, but no pipe made.
    for (int i = 0; i < 3; ++i) {
        close(taken.back());
        taken.pop_back();
    }
    const MeshLoad load = LoadMeshFile(path, ImportSettings{FitChoice::Fit}, 0);
    for (int fd : taken) close(fd);
    setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(load.outcome, MeshLoad::NoProcess);
    EXPECT_EQ(load.reason, "no pipe to a process of its own: Too many open files");
    EXPECT_EQ(FaceCount, faces) << "nothing imported in this process";
    EXPECT_EQ(VertexCount, vertices);
}

TEST(FileKind, SizesPastFourGibibytesAreKeptWhole) {
    // Eight gibibytes of zeros (a hole, no room on the disk): not an empty file.
    const std::string path = WriteFileForTest(TempDirForTest() + "/zeros.bin", "");
    std::filesystem::resize_file(path, 8ull << 30);
    EXPECT_EQ(GuessFileKind(path).what, "");
    // A binary STL whose count fits only a size past 4 GiB.
    std::string head(80, ' ');
    const uint32_t count = 100000000;  // 84 + 50 * count = 5,000,000,084 bytes
    head.append(reinterpret_cast<const char*>(&count), 4);
    EXPECT_EQ(GuessKindOfBytes(head, 5000000084ull).what, "a binary STL mesh");
    EXPECT_EQ(GuessKindOfBytes(head, 5000000084ull - (1ull << 32)).what, "");
}

TEST(MeshWire, PackedMeshesComeBackAndDamagedBytesAreRefused) {
    std::vector<ImportedMesh> meshes(2);
    meshes[0] = Weld(SoupOf(Torus(190, 65, 6, 4)));
    meshes[0].name = "RING";
    meshes[0].simplifiedFrom = 99;
    meshes[1].name = "";
    const std::string bytes = PackMeshes(meshes, 7);
    std::vector<ImportedMesh> back;
    size_t bad = 0;
    ASSERT_TRUE(UnpackMeshes(bytes, back, bad));
    EXPECT_EQ(bad, 7u);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "RING");
    EXPECT_EQ(back[0].positions, meshes[0].positions);
    EXPECT_EQ(back[0].indices, meshes[0].indices);
    EXPECT_EQ(back[0].simplifiedFrom, 99u);
    // Every cut, and a corner past the vertices, is refused.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) EXPECT_FALSE(UnpackMeshes(bytes.substr(0, cut), back, bad)) << cut;
    std::string wrong = bytes;
    const size_t firstIndex = 8 * 3 + 4 + 8 + meshes[0].positions.size() * 4 + 8;
    wrong[firstIndex] = '\x7F';
    wrong[firstIndex + 1] = '\x7F';
    EXPECT_FALSE(UnpackMeshes(wrong, back, bad));
}

class StoreImportTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }
};

TEST_F(StoreImportTest, EveryMeshIsOneObjectWithItsLine) {
    std::vector<ImportedMesh> meshes(3);
    meshes[0] = Weld(SoupOf(Box({0, 0, 0}, {10, 10, 10})));
    meshes[0].name = "CRATE";
    meshes[2] = Weld(SoupOf(Pyramid({0, 0, 0}, 5, 5)));
    meshes[2].name = "TOP";  // meshes[1] has no triangle: no object
    testing::internal::CaptureStdout();
    EXPECT_EQ(StoreImportedMeshes(meshes, 0.5L, 9), 2u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\rCRATE (0)\n\rTOP (8)\n");
    EXPECT_EQ(VertexCount, 13);
    EXPECT_EQ(FaceCount, 18);
    EXPECT_EQ(ObjectBase, 0);
    EXPECT_TRUE(StoreIsSound());
    // Object-relative corners in the file become absolute ones; positions are scaled.
    EXPECT_EQ(FaceTable[12].a, 9);
    EXPECT_EQ(FaceTable[12].colour, 9);
    EXPECT_EQ(VertexTable[6].x, 5.0f);
}

TEST_F(StoreImportTest, MeshesTooLargeForTheRoomShareItAndSaySo) {
    for (int i = 0; i < 1000; ++i) AddVertex(1, 1, 1);  // room taken before the file
    std::vector<ImportedMesh> meshes(2);
    meshes[0] = Weld(SoupOf(Torus(190, 65, 100, 30)));  // 6000 faces
    meshes[0].name = "BIG";
    meshes[1] = Weld(SoupOf(Torus(190, 65, 50, 30)));   // 3000 faces
    meshes[1].name = "HALF";
    testing::internal::CaptureStdout();
    StoreImportedMeshes(meshes, 1, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LE(VertexCount, MaxItems - MarkerVertices);
    EXPECT_LE(FaceCount, MaxItems - MarkerFaces);
    EXPECT_TRUE(StoreIsSound());
    EXPECT_NE(out.find("\rBIG (1000)\n6000 faces simplified to "), std::string::npos) << out;
    EXPECT_NE(out.find("3000 faces simplified to "), std::string::npos) << out;
    // The first mesh gets about twice the second's share (the vertex room binds here: 2198).
    EXPECT_NEAR(static_cast<double>(meshes[0].FaceTotal()) / meshes[1].FaceTotal(), 2.0, 0.25);
}

TEST_F(StoreImportTest, AMeshThatDoesNotFitWholeIsLeftOut) {
    std::vector<ImportedMesh> meshes(1);
    meshes[0] = Weld(SoupOf(Torus(190, 65, 100, 30)));
    testing::internal::CaptureStdout();
    EXPECT_EQ(AppendImportedMeshes(meshes, 1, 0), 0u);  // not fitted to the room first
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(VertexCount, 0);
    EXPECT_EQ(FaceCount, 0);
}

TEST_F(StoreImportTest, FitPutsTheFarthestVertexWhereTheBoxScenesLies) {
    BuildBoxScene();
    EXPECT_FLOAT_EQ(static_cast<float>(FarthestVertexDistance()), BoxSceneRadius);
    ResetEngineForTest();
    AddVertex(1, 2, 2);   // 3 from the origin
    AddVertex(-1, 0, 0);
    FitMesh(BoxSceneRadius);
    EXPECT_FLOAT_EQ(static_cast<float>(FarthestVertexDistance()), 30.0f);
    EXPECT_FLOAT_EQ(VertexTable[0].y, 20.0f);
    EXPECT_FLOAT_EQ(VertexTable[1].x, -10.0f);
    // A store with no extent is left alone.
    ResetEngineForTest();
    FitMesh(BoxSceneRadius);
    EXPECT_EQ(VertexCount, 0);
}

TEST_F(StoreImportTest, TheImportWritesTheReadersConsoleLines) {
    testing::internal::CaptureStdout();
    const MeshLoad load = LoadMeshFile(std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj", ImportSettings{FitChoice::Fit}, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(load.outcome, MeshLoad::Read);
    EXPECT_TRUE(load.imported);
    EXPECT_NE(out.find("TORUS.OBJ\n"), std::string::npos) << out;
    EXPECT_TRUE(ImportPercentagesGrow(out));
    EXPECT_NE(out.find(" %\rTORUS01 (0)\n\rReady.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("%%"), std::string::npos) << out;
    EXPECT_EQ(VertexCount, 512);
    EXPECT_EQ(FaceCount, 1024);
    // Entered at about the box scene's size (the exact fit follows the centring).
    EXPECT_NEAR(static_cast<double>(FarthestVertexDistance()), 30.0, 15.0);
}

TEST(ImportFiles, AnOpenThatFailsForWantOfFilesIsAnInputOutputError) {
    const std::string path = std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj";
    ImportFiles files;
    ASSERT_TRUE(files.Exists(path.c_str()));
    EXPECT_EQ(files.Failure(), "");
    // Every descriptor taken, under a lower limit that is put back afterwards.
    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> taken;
    for (int fd; (fd = dup(0)) >= 0;) taken.push_back(fd);
    const bool exists = files.Exists(path.c_str());
    Assimp::IOStream* stream = files.Open(path.c_str(), "rb");
    for (int fd : taken) close(fd);
    setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_FALSE(exists);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(files.Failure(), path + ": Too many open files");
    // A missing file is no such failure, and a file that opens reads as it is.
    ImportFiles other;
    EXPECT_FALSE(other.Exists((path + ".none").c_str()));
    EXPECT_EQ(other.Open((path + ".none").c_str(), "rb"), nullptr);
    EXPECT_EQ(other.Open(path.c_str(), "wb"), nullptr);
    Assimp::IOStream* torus = other.Open(path.c_str(), "rb");
    ASSERT_NE(torus, nullptr);
    char head[9] = {};
    EXPECT_EQ(torus->Read(head, 1, 8), 8u);
    EXPECT_STREQ(head, "# Torus0");
    EXPECT_EQ(torus->Seek(2, aiOrigin_END), aiReturn_SUCCESS);
    EXPECT_EQ(torus->Tell(), torus->FileSize() - 2);
    other.Close(torus);
    EXPECT_EQ(other.Failure(), "");
}

TEST(FileKind, FirstBytesTellTheFormat) {
    struct Case {
        std::string head;
        unsigned long long size;
        std::string what, extension;
    };
    std::string stl(84, ' ');
    stl.replace(80, 4, std::string("\x02\0\0\0", 4));  // two triangles: 84 + 100 bytes
    std::string threeDs = "MM";
    threeDs += std::string("\x40\x00\x00\x00", 4);
    for (const Case& c : std::vector<Case>{
             {"", 0, "an empty file", ""},
             {"\x89PNG\r\n\x1a\n....", 500, "a PNG picture", ""},
             {"\xFF\xD8\xFF\xE0", 500, "a JPEG picture", ""},
             {"PK\x03\x04", 500, "a ZIP archive", ""},
             {"\x7F" "ELF\x02", 500, "an ELF program or library", ""},
             {"ply\nformat ascii 1.0\n", 500, "a PLY mesh", ".ply"},
             {"glTF\x02", 500, "a binary glTF mesh", ".glb"},
             {"{\"asset\": {\"version\": \"2.0\"}}", 500, "a glTF scene", ".gltf"},
             {stl, 184, "a binary STL mesh", ".stl"},
             {stl, 185, "", ""},
             {"solid thing\n  facet normal 0 0 1\n", 500, "an ASCII STL mesh", ".stl"},
             {threeDs, 64, "a 3D Studio mesh", ".3ds"},
             {"# made by hand\n\nv 1 2 3\n", 500, "a Wavefront OBJ mesh", ".obj"},
             {"Named object: \"Cube\"\r\n", 500, "", ""},
         }) {
        const FileKind kind = GuessKindOfBytes(c.head, c.size);
        EXPECT_EQ(kind.what, c.what) << c.head;
        EXPECT_EQ(kind.extension, c.extension) << c.head;
    }
}

}  // namespace

namespace {

TEST(UpAxis, EachAxisTurnsToZByAProperQuarterTurn) {
    struct Case {
        const char* name;
        float up[3];
    };
    for (const Case& c : {Case{"+X", {1, 0, 0}}, Case{"-x", {-1, 0, 0}}, Case{"+Y", {0, 1, 0}},
                          Case{"-Y", {0, -1, 0}}, Case{"+z", {0, 0, 1}}, Case{"-Z", {0, 0, -1}}}) {
        SCOPED_TRACE(c.name);
        UpAxis up = UpAxis::File;
        ASSERT_TRUE(UpAxisFromName(c.name, up));
        // The three unit axes turned: the file's up lands on -z (up in the first view), and they stay
        // a right-handed frame.
        float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        float turnedUp[3] = {c.up[0], c.up[1], c.up[2]};
        TurnUp(up, turnedUp, 1);
        EXPECT_EQ(std::vector<float>(turnedUp, turnedUp + 3), (std::vector<float>{0, 0, -1}));
        TurnUp(up, axes, 3);
        const float* x = axes;
        const float* y = axes + 3;
        const float* z = axes + 6;
        const float det = x[0] * (y[1] * z[2] - y[2] * z[1]) - x[1] * (y[0] * z[2] - y[2] * z[0]) +
                          x[2] * (y[0] * z[1] - y[1] * z[0]);
        EXPECT_EQ(det, 1.0f);
    }
    // A y-up file's front (+z) and a z-up file's (-y) face the first view's eye (+x); -Z is as read.
    float front[3] = {0, 0, 1}, zUpFront[3] = {0, -1, 0}, asRead[3] = {1, 2, 3};
    TurnUp(UpAxis::PlusY, front, 1);
    TurnUp(UpAxis::PlusZ, zUpFront, 1);
    TurnUp(UpAxis::MinusZ, asRead, 1);
    EXPECT_EQ(std::vector<float>(front, front + 3), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(std::vector<float>(zUpFront, zUpFront + 3), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(std::vector<float>(asRead, asRead + 3), (std::vector<float>{1, 2, 3}));
    UpAxis up = UpAxis::File;
    for (const char* bad : {"", "Y", "+W", "++Y", "+Y "}) EXPECT_FALSE(UpAxisFromName(bad, up)) << bad;
    // The format's up axis, by name: tests/format_table_test.cpp.
}

ImportedMesh MeshOf(const AscMesh& shape) {
    ImportedMesh mesh;
    for (const AscPoint& v : shape.vertices) mesh.positions.insert(mesh.positions.end(), {float(v.x), float(v.y), float(v.z)});
    for (const AscTriangle& f : shape.faces)
        mesh.indices.insert(mesh.indices.end(), {uint32_t(f.a), uint32_t(f.b), uint32_t(f.c)});
    return mesh;
}

// Appends the shape to mesh, its vertex numbers after the ones mesh has.
void Add(ImportedMesh& mesh, const AscMesh& shape, bool reversed) {
    ImportedMesh part = MeshOf(shape);
    if (reversed) ReverseWinding(part);
    const uint32_t base = static_cast<uint32_t>(mesh.VertexTotal());
    mesh.positions.insert(mesh.positions.end(), part.positions.begin(), part.positions.end());
    for (uint32_t index : part.indices) mesh.indices.push_back(base + index);
}

TEST(Winding, PartsWoundInwardAreTurnedOutwardAndTheOthersKept) {
    // Outward: a box far from the origin, a torus; inward: a sphere, a box; flat: a ground plane.
    ImportedMesh scene;
    Add(scene, Box({100, 100, 100}, {140, 120, 180}), false);
    Add(scene, Torus(190, 65, 16, 8), false);
    Add(scene, Icosphere(50, 2), true);
    Add(scene, Box({-300, -10, -10}, {-280, 10, 10}), true);
    Add(scene, Ground(220, 4, -200), true);
    ImportedMesh expected;
    Add(expected, Box({100, 100, 100}, {140, 120, 180}), false);
    Add(expected, Torus(190, 65, 16, 8), false);
    Add(expected, Icosphere(50, 2), false);
    Add(expected, Box({-300, -10, -10}, {-280, 10, 10}), false);
    Add(expected, Ground(220, 4, -200), true);
    EXPECT_EQ(TurnPartsOutward(scene), 2u);
    EXPECT_EQ(scene.indices, expected.indices);
    EXPECT_EQ(TurnPartsOutward(scene), 0u) << "a consistent mesh keeps its winding";
}

TEST(Winding, CopiesOfAFaceAndFacesWithoutAreaCannotTurnAPart) {
    // A box wound outward, and one of its sides again wound the other way 200 times (as a polygon
    // that runs round it again and again triangulates), and a fan of slivers without area.
    const AscMesh box = Box({-2, -1, -1.5}, {2, 1, 1.5});
    ImportedMesh mesh = MeshOf(box);
    for (int copy = 0; copy < 200; ++copy) mesh.indices.insert(mesh.indices.end(), {5, 7, 3, 5, 3, 1});
    const uint32_t first = static_cast<uint32_t>(mesh.VertexTotal());
    for (int k = 0; k < 500; ++k) mesh.positions.insert(mesh.positions.end(), {2, -1 + k / 250.0f, -1.5f});
    for (uint32_t k = 1; k + 1 < 500; ++k) mesh.indices.insert(mesh.indices.end(), {first + k + 1, first + k, 3});
    const std::vector<uint32_t> before = mesh.indices;
    EXPECT_EQ(TurnPartsOutward(mesh), 0u);
    EXPECT_EQ(mesh.indices, before);
    // The same box wound inward throughout, copies and all, is turned.
    ReverseWinding(mesh);
    EXPECT_EQ(TurnPartsOutward(mesh), 1u);
    EXPECT_EQ(mesh.indices, before);
}

TEST(Winding, VerticesThatNoTriangleUsesBelongToNoPartsBox) {
    // An inward box, with unused vertices before, among and after its own far away: were they in its
    // bounding box, its centre would lie outside the box and its faces would face it about as much
    // as away; two unused vertices side by side must not join the box's part either.
    const AscMesh box = Box({-1, -1, -1}, {1, 1, 1});
    ImportedMesh mesh;
    mesh.positions = {900, 900, 900};
    Add(mesh, box, true);
    mesh.positions.insert(mesh.positions.end(), {-900, 0, 0, -901, 0, 0});
    ImportedMesh turned = mesh;
    ReverseWinding(turned);
    EXPECT_EQ(TurnPartsOutward(mesh), 1u);
    EXPECT_EQ(mesh.indices, turned.indices);
}

// A cube wound inward, with some of its twelve triangles (all of the same area, facing its centre
// alike) wound outward again: with k of them outward the area facing the centre, less the area
// facing away, is (12 - 2k)/12 of all the area so weighed. The part is turned when that share is more than half, and kept otherwise.
TEST(Winding, APartIsTurnedOnlyWhenMoreThanHalfOfItsVolumeIsInward) {
    struct Case {
        int outward;  // triangles left wound outward
        bool turned;
    } cases[] = {
        {0, true},   // all inward
        {1, true},   // 10/12 inward
        {2, true},   // 8/12
        {3, false},  // 6/12: exactly half, which is not more than half
        {4, false},  // 4/12
        {5, false},  // 2/12
    };
    const AscMesh cube = Box({-3, 5, 1}, {1, 9, 5});
    for (const Case& c : cases) {
        ImportedMesh part = MeshOf(cube);
        ReverseWinding(part);
        for (int t = 0; t < c.outward; ++t) std::swap(part.indices[3 * (2 * t) + 1], part.indices[3 * (2 * t) + 2]);
        ImportedMesh turned = part;
        ReverseWinding(turned);
        const std::vector<uint32_t> expected = c.turned ? turned.indices : part.indices;
        EXPECT_EQ(TurnPartsOutward(part), c.turned ? 1u : 0u) << c.outward << " outward";
        EXPECT_EQ(part.indices, expected) << c.outward << " outward";
    }
}

}  // namespace

namespace {

TEST(FitToRoom, SixtyCubesBesideALargeSphereKeepAllTheirFaces) {
    std::vector<ImportedMesh> meshes;
    meshes.push_back(Weld(SoupOf(Icosphere(300, 4))));  // 5120 faces
    meshes.push_back(Weld(SoupOf(Torus(190, 65, 110, 90))));  // 19800 faces
    for (int i = 0; i < 60; ++i)
        meshes.push_back(Weld(SoupOf(Box({i * 20.0, 0, 0}, {i * 20.0 + 10, 10, 10}))));
    SimplifyToRoom(meshes, 3198, 3198);
    ASSERT_EQ(meshes.size(), 62u);
    size_t faces = 0, vertices = 0;
    for (size_t i = 0; i < meshes.size(); ++i) {
        faces += meshes[i].FaceTotal();
        vertices += meshes[i].VertexTotal();
        if (i >= 2) {
            EXPECT_EQ(meshes[i].FaceTotal(), 12u) << i;
            EXPECT_EQ(meshes[i].simplifiedFrom, 0u) << i;
        }
    }
    EXPECT_LE(faces, 3198u);
    EXPECT_LE(vertices, 3198u);
    EXPECT_GT(faces, 3198u * 9 / 10) << "the room is used";
    EXPECT_EQ(meshes[1].simplifiedFrom, 19800u);
    EXPECT_GT(meshes[1].FaceTotal(), 3 * meshes[0].FaceTotal()) << "the larger one keeps more";
}

// Unit cubes as separate meshes: in a row, or in a grid, one unit apart.
std::vector<ImportedMesh> Cubes(int count, int perRow) {
    std::vector<ImportedMesh> meshes;
    for (int i = 0; i < count; ++i) {
        const double x = (i % perRow) * 2, y = (i / perRow) * 2;
        meshes.push_back(Weld(SoupOf(Box({x, y, 0}, {x + 1, y + 1, 1}))));
        meshes.back().name = "C" + std::to_string(i);
    }
    return meshes;
}

TEST(FitToRoom, MorePartsThanTheRoomHoldsAreMergedIntoNearbyClustersThatEachKeepAShape) {
    struct Case {
        const char* what;
        std::vector<ImportedMesh> meshes;
        std::vector<float> extent;  // of the whole scene, x, y, z
    };
    std::vector<ImportedMesh> block;
    for (int i = 0; i < 5000; ++i) {
        const double x = (i % 50) * 20, y = (i / 50 % 10) * 20, z = (i / 500) * 20;
        block.push_back(Weld(SoupOf(Box({x, y, z}, {x + 8, y + 8, z + 8}))));
    }
    for (Case& c : std::vector<Case>{{"grid", Cubes(5000, 100), {199, 99, 1}},
                                     {"row", Cubes(5000, 5000), {9999, 1, 1}},
                                     {"block", block, {988, 188, 188}}}) {
        SCOPED_TRACE(c.what);
        const std::string firstName = c.meshes[0].name;
        SimplifyToRoom(c.meshes, 3198, 3198);
        // Half the room gives each cluster a box's faces and vertices: 3198 / 12 / 2 clusters.
        ASSERT_EQ(c.meshes.size(), 133u);
        EXPECT_EQ(c.meshes[0].name, firstName);
        size_t faces = 0, vertices = 0, parts = 0;
        float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
        for (const ImportedMesh& cluster : c.meshes) {
            faces += cluster.FaceTotal();
            vertices += cluster.VertexTotal();
            parts += cluster.joinedFrom;
            EXPECT_GE(cluster.FaceTotal(), 12u) << cluster.name;
            const std::vector<float> b = Bounds(cluster);
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], b[k]);
                hi[k] = std::max(hi[k], b[k + 3]);
            }
        }
        EXPECT_EQ(parts, 5000u);
        EXPECT_LE(faces, 3198u);
        EXPECT_LE(vertices, 3198u);
        // What is kept spans the whole scene, not some of its parts only.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(hi[k] - lo[k], c.extent[k], 0.5f) << k;
    }
}

TEST(FitToRoom, WhileTheRoomHoldsABoxForEveryPartNoneHasLess) {
    // 250 parts of 300 faces or more in the room of 3198: an even share is 12.8 faces. And 300 spheres of
    // 80 faces beside a torus of 40,000 in a room of 20,000.
    std::vector<ImportedMesh> spheres;
    for (int i = 0; i < 200; ++i) spheres.push_back(Weld(SoupOf(Icosphere(10, 2))));
    // And 50 grilles of 300 separate triangles, which no edge collapse joins and whose share of
    // vertices holds few of them.
    for (int i = 0; i < 50; ++i) {
        ImportedMesh grille;
        for (uint32_t t = 0; t < 300; ++t) {
            const float x = static_cast<float>(t % 20) * 3, y = static_cast<float>(t / 20) * 3;
            grille.positions.insert(grille.positions.end(), {x, y, 0, x + 1, y, 0, x, y + 1, 0});
            grille.indices.insert(grille.indices.end(), {3 * t, 3 * t + 1, 3 * t + 2});
        }
        spheres.push_back(grille);
    }
    std::vector<ImportedMesh> scene = {Weld(SoupOf(Torus(190, 65, 200, 100)))};
    for (int i = 0; i < 300; ++i) scene.push_back(Weld(SoupOf(Icosphere(10, 1))));
    for (auto& [meshes, room] : std::vector<std::pair<std::vector<ImportedMesh>, size_t>>{{spheres, 3198}, {scene, 20000}}) {
        const std::vector<ImportedMesh> before = meshes;
        SimplifyToRoom(meshes, room, room);
        ASSERT_EQ(meshes.size(), before.size());
        size_t faces = 0;
        for (size_t i = 0; i < meshes.size(); ++i) {
            faces += meshes[i].FaceTotal();
            EXPECT_GE(meshes[i].FaceTotal(), std::min<size_t>(12, before[i].FaceTotal())) << i;
        }
        EXPECT_LE(faces, room);
    }
}

}  // namespace

namespace {

TEST(FitToRoom, LooseTrianglesAndAClosedSurfaceShareTheVerticesByWhatTheirFacesNeed) {
    // 3000 separate triangles need three vertices a face; a torus of 6000 faces about half of one.
    ImportedMesh loose;
    for (uint32_t t = 0; t < 3000; ++t) {
        const float x = static_cast<float>(t % 60) * 3, y = static_cast<float>(t / 60) * 3;
        loose.positions.insert(loose.positions.end(), {x, y, 0, x + 1, y, 0, x, y + 1, 0});
        loose.indices.insert(loose.indices.end(), {3 * t, 3 * t + 1, 3 * t + 2});
    }
    std::vector<ImportedMesh> meshes = {loose, Weld(SoupOf(Torus(190, 65, 100, 30)))};
    SimplifyToRoom(meshes, 3198, 3198);
    const size_t faces = meshes[0].FaceTotal() + meshes[1].FaceTotal();
    const size_t vertices = meshes[0].VertexTotal() + meshes[1].VertexTotal();
    EXPECT_LE(faces, 3198u);
    EXPECT_LE(vertices, 3198u);
    // Shared by their faces' needs, the room is used: the vertices the torus's simplification left
    // (with the faces the triangles' vertices left) go back to it in a second simplification, which
    // keeps about a hundred faces more (2908 in all, 2802 without it).
    EXPECT_GT(faces, 2850u) << meshes[0].FaceTotal() << " + " << meshes[1].FaceTotal();
    EXPECT_GT(meshes[1].FaceTotal(), 2 * meshes[0].FaceTotal());
}

}  // namespace

namespace {

// The box's extent along each axis once read.
std::vector<float> Extent(const std::vector<ImportedMesh>& meshes) {
    std::vector<float> b = Bounds(meshes.at(0));
    return {b[3] - b[0], b[4] - b[1], b[5] - b[2]};
}

// The normal (e1 x e2) of every triangle of the meshes, in the engine's axes.
std::vector<std::vector<double>> Normals(const std::vector<ImportedMesh>& meshes) {
    std::vector<std::vector<double>> normals;
    for (const ImportedMesh& mesh : meshes)
        for (size_t t = 0; t < mesh.FaceTotal(); ++t) {
            const std::vector<float> a = Corner(mesh, t, 0), b = Corner(mesh, t, 1), c = Corner(mesh, t, 2);
            const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            normals.push_back({e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]});
        }
    return normals;
}

// An open surface tells nothing by its volume, so only the mirror's reversal decides the side it
// shows: a square sheet facing the file's +z, placed with each scale. A mirror across x or y leaves
// it facing +z; one across z, or through the origin, turns it to face -z; a half turn about z (two
// mirrors) is no mirror at all.
TEST(ImportMirror, AnOpenSheetShowsTheSideTheMirrorTurnsIt) {
    const std::string dir = TempDirForTest();
    const AscMesh sheet = Ground(2, 1, 0.5);
    const auto import = [&](const std::string& name, AscPoint scale) {
        const std::string file = WriteFileForTest(dir + "/" + name + ".gltf", GltfText("Sheet", sheet, scale));
        ImportResult read;
        EXPECT_TRUE(ReadImportedFile(FileToReadFor(file, ImportSettings()), ReaderCalls(), read)) << name << ": " << read.reason;
        return Normals(read.meshes);
    };
    const std::vector<std::vector<double>> plain = import("plain", {1, 1, 1});
    ASSERT_EQ(plain.size(), 2u);
    struct Case {
        const char* name;
        AscPoint scale;
        double facing;  // +1: the side the plain sheet shows, -1: the other
    } cases[] = {
        {"mirror-x", {-1, 1, 1}, 1},   {"mirror-y", {1, -1, 1}, 1},      {"mirror-z", {1, 1, -1}, -1},
        {"half-turn", {-1, -1, 1}, 1}, {"through-origin", {-1, -1, -1}, -1},
    };
    for (const Case& c : cases) {
        const std::vector<std::vector<double>> got = import(c.name, c.scale);
        ASSERT_EQ(got.size(), plain.size()) << c.name;
        for (size_t t = 0; t < got.size(); ++t)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[t][k], c.facing * plain[t][k], 1e-5) << c.name << " triangle " << t;
    }
}

TEST(UpAxis, AnFbxFileIsTurnedByTheUpAxisItNames) {
    // A box tall along y, as OBJ, and as an FBX file written by the importer's own exporter, once as
    // it writes it (y up) and once saying that z is up.
    const std::string dir = TempDirForTest();
    const std::string obj = WriteFileForTest(dir + "/tall.obj", ObjText("Tall", Box({-1, -4, -1}, {1, 4, 1})));
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(obj, 0);
    ASSERT_NE(scene, nullptr);
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene, "fbxa", dir + "/y.fbx"), AI_SUCCESS) << exporter.GetErrorString();
    std::ifstream in(dir + "/y.fbx", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string yUp = "\"UpAxis\", \"int\", \"Integer\", \"\", 1";
    const size_t at = text.find(yUp);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + yUp.size() - 1, 1, "2");
    WriteFileForTest(dir + "/z.fbx", text);
    struct Case {
        std::string file;
        std::vector<float> extent;  // x, y, z once turned (z-up: the file's y points at the eye)
        UpAxis asked = UpAxis::File;  // an axis asked for goes before the file's
    };
    for (const Case& c : {Case{obj, {2, 2, 8}}, Case{dir + "/y.fbx", {2, 2, 8}}, Case{dir + "/z.fbx", {8, 2, 2}},
                          Case{dir + "/z.fbx", {2, 2, 8}, UpAxis::PlusY}, Case{dir + "/y.fbx", {8, 2, 2}, UpAxis::PlusZ}}) {
        ImportSettings settings;
        settings.up = c.asked;
        ImportResult read;
        ASSERT_TRUE(ReadImportedFile(FileToReadFor(c.file, settings), ReaderCalls(), read)) << read.reason;
        const std::vector<float> e = Extent(read.meshes);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(e[k], c.extent[k], 1e-3) << c.file << " axis " << k;
    }
}

}  // namespace
