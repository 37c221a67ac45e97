// Loads real 3D Studio ASCII files (../shared/samples/public, when present) and the project's own
// samples, and checks the objects, counts and coordinates against what the files themselves say.
#include "meshio/ascii/ascii_mesh.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "mesh/store.h"
#include "tests/support/mesh_file_support.h"

namespace {

namespace fs = std::filesystem;

const std::string PublicDir = std::string(VELARO_SOURCE_DIR) + "/../shared/samples/public";
const std::string OwnDir = std::string(VELARO_SOURCE_DIR) + "/samples";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a file says about itself, read with regular expressions line by line (CR LF files): the
// object lines the reader must show, the declared mesh sizes and the vertex and face lines.
struct Declared {
    std::vector<std::string> objectLines;  // "NAME (base)"
    int declaredVertices = 0, declaredFaces = 0;
    int vertexLines = 0, faceLines = 0;
};

Declared Survey(const std::string& bytes) {
    static const std::regex named(R"(^Named [Oo]bject:(.*)$)");
    static const std::regex mesh(R"(^Tri-mesh, Vertices: +(\d+) +Faces: +(\d+)$)");
    static const std::regex vertex(R"(^Vertex \d+:)");
    static const std::regex face(R"(^Face \d+:)");
    Declared d;
    std::istringstream in(bytes);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (std::regex_search(line, m, named)) {
            std::string rest = m[1].str().substr(0, 25), name;
            size_t i = rest.find_first_not_of(' ');
            if (i != std::string::npos) name = rest.substr(i, rest.find(' ', i) - i);
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            d.objectLines.push_back(name + " (" + std::to_string(d.vertexLines) + ")");
        } else if (std::regex_search(line, m, mesh)) {
            d.declaredVertices += std::stoi(m[1]);
            d.declaredFaces += std::stoi(m[2]);
        } else if (std::regex_search(line, vertex)) {
            ++d.vertexLines;
        } else if (std::regex_search(line, face)) {
            ++d.faceLines;
        }
    }
    return d;
}

// The object lines in the reader's output, in order.
std::vector<std::string> ObjectLinesShown(const std::string& body) {
    static const std::regex shown(R"(\r([^\r\n]*\(\d+\))\n)");
    std::vector<std::string> lines;
    for (std::sregex_iterator it(body.begin(), body.end(), shown), end; it != end; ++it)
        lines.push_back((*it)[1].str());
    return lines;
}

// Loads one file into an empty store and checks it against its own declarations.
void CheckSample(const std::string& path, const Declared& d) {
    ResetEngineForTest();
    const LoadOutput out = LoadFileForTest(path);
    EXPECT_EQ(ObjectLinesShown(out.body), d.objectLines);
    EXPECT_EQ(VertexCount, d.vertexLines);
    EXPECT_EQ(FaceCount, d.faceLines);
    EXPECT_EQ(d.vertexLines, d.declaredVertices);
    EXPECT_EQ(d.faceLines, d.declaredFaces);
    EXPECT_TRUE(StoreIsSound());
    EXPECT_EQ(out.body.substr(out.body.size() - 8), "\rReady.\n");
    // The mesh has extent in all three directions: no coordinate form collapsed to 0.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < VertexCount; ++i) {
        const float c[3] = {VertexTable[i].x, VertexTable[i].y, VertexTable[i].z};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
    if (VertexCount > 3) {
        for (int k = 0; k < 3; ++k) EXPECT_GT(hi[k] - lo[k], 0.01f) << "axis " << k;
    }
}

TEST(PublicSamples, LoadAsTheManifestPredicts) {
    if (!fs::is_directory(PublicDir)) GTEST_SKIP() << PublicDir << " is absent (it is not part of the project)";
    // From the manifest: file, object lines, vertex lines, face lines.
    const struct {
        const char* file;
        size_t objects;
        int vertices, faces;
    } manifest[] = {
        {"sr-CITY.ASC", 27, 610, 796},     {"sr-UUSALKU.ASC", 4, 180, 324},   {"sr-TESTI.ASC", 3, 13, 9},
        {"embm-CHRMFACE.ASC", 4, 488, 806}, {"t3d-car01.asc", 1, 561, 573},   {"t3d-sphere01.asc", 1, 482, 960},
        {"t3d-cube01.asc", 1, 8, 12},      {"amju-geo.asc", 1, 42, 80},
    };
    for (const auto& m : manifest) {
        SCOPED_TRACE(m.file);
        const std::string path = PublicDir + "/" + m.file;
        ASSERT_TRUE(fs::exists(path));
        const Declared d = Survey(ReadAll(path));
        EXPECT_EQ(d.objectLines.size(), m.objects);
        EXPECT_EQ(d.vertexLines, m.vertices);
        EXPECT_EQ(d.faceLines, m.faces);
        CheckSample(path, d);
    }
}

TEST(PublicSamples, BothLabelFormsGiveTheFilesCoordinates) {
    if (!fs::is_directory(PublicDir)) GTEST_SKIP() << PublicDir << " is absent (it is not part of the project)";
    ResetEngineForTest();
    LoadFileForTest(PublicDir + "/t3d-cube01.asc");  // scale 0.1; 'Vertex 0:  X:-1.013187     Y:-0.999930     Z:-0.000001'
    ASSERT_EQ(VertexCount, 8);
    EXPECT_EQ(VertexTable[0].x, static_cast<float>(-1.013187f * static_cast<long double>(0.1f)));
    EXPECT_EQ(VertexTable[0].y, static_cast<float>(-0.99993f * static_cast<long double>(0.1f)));
    EXPECT_EQ(VertexTable[0].z, static_cast<float>(-0.000001f * static_cast<long double>(0.1f)));
    ResetEngineForTest();
    LoadFileForTest(PublicDir + "/sr-TESTI.ASC");  // 'Vertex 4:  X: -229.382202     Y: -0     Z: -177.357361'
    ASSERT_EQ(VertexCount, 13);
    EXPECT_EQ(VertexTable[4].x, static_cast<float>(-229.382202f * static_cast<long double>(0.1f)));
    EXPECT_EQ(VertexTable[4].y, 0.0001f);
    EXPECT_EQ(VertexTable[4].z, static_cast<float>(-177.357361f * static_cast<long double>(0.1f)));
}

TEST(OwnSamples, LoadAsTheyDeclare) {
    const struct {
        const char* file;
        size_t objects;
    } samples[] = {{"torus.asc", 1}, {"icosphere.asc", 1}, {"scene.asc", 7}};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.file);
        const std::string path = OwnDir + "/" + s.file;
        ASSERT_TRUE(fs::exists(path));
        const Declared d = Survey(ReadAll(path));
        EXPECT_EQ(d.objectLines.size(), s.objects);
        EXPECT_GT(d.vertexLines, 0);
        CheckSample(path, d);
    }
}

}  // namespace
