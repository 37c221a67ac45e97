// The direct readers of ASCII STL, OBJ and PLY: for every case they take, what the importer's path gives
// (meshes, names, numbering, counts, refusals); the cases they leave to the importer; a stop between
// blocks; lines across the window's blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "meshio/import/assimp_mesh.h"
#include "meshio/import/direct_readers.h"
#include "meshio/reader_choice.h"
#include "machine/keyboard.h"
#include "system/termination_signals.h"
#include "tests/support/test_support.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

// What one reading gave. The result is kept even when ok is false, so that the reason for a
// refusal can be compared as well as the meshes.
struct Outcome {
    bool ok = false;
    ImportResult result;
};

// Runs the direct reader that the file's name selects and checks its answer against the one
// wanted. The check is an EXPECT, so a wrong answer is reported with the path and the caller still
// gets the outcome to look at.
Outcome Direct(const std::string& path, DirectRead want) {
    Outcome o;
    const FileToRead file = FileToReadFor(path, ImportSettings());
    const DirectRead got = ReadDirectly(DirectReaderOf(ReaderOfName(path)), file, ReaderCalls(), o.result);
    // The answers are compared as ints, so a failure prints two plain numbers.
    EXPECT_EQ(static_cast<int>(want), static_cast<int>(got)) << path;
    // Failed, NotForThisReader and Stopped all end up as false here; only the check against `want`
    // above tells them apart.
    o.ok = got == DirectRead::Read;
    return o;
}

// Uses the same default settings and empty ReaderCalls as Direct, so that a difference between the
// two outcomes comes from the reader and not from what it was asked.
Outcome Imported(const std::string& path) {
    Outcome o;
    o.ok = ReadImportedFile(FileToReadFor(path, ImportSettings()), ReaderCalls(), o.result);
    return o;
}

// Compares the bytes and not the values: 0 and -0 are equal as floats but differ here, and a NaN
// matches the same NaN. The sizes are compared first, which keeps memcmp within both vectors.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

// The direct reader reads the file (or refuses it) exactly as the importer's path does.
void ExpectSameAsImporter(const std::string& path, bool refused) {
    SCOPED_TRACE(path);
    // A refused file must give Failed, not NotForThisReader: the direct reader has to reach the
    // refusal by itself, not pass the file on.
    const Outcome direct = Direct(path, refused ? DirectRead::Failed : DirectRead::Read);
    const Outcome imported = Imported(path);
    // An ASSERT returns from this helper alone, so the cases that follow in the caller's loop
    // still run.
    ASSERT_EQ(direct.ok, imported.ok) << imported.result.reason;
    // The reasons must match word for word, so a change to the wording on one path needs the same
    // change on the other.
    EXPECT_EQ(direct.result.reason, imported.result.reason);
    EXPECT_EQ(direct.result.badFaces, imported.result.badFaces);
    const OtherPrimitives &a = direct.result.others, &b = imported.result.others;
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.faces, b.faces);
    EXPECT_EQ(a.facesWithoutArea, b.facesWithoutArea);
    // The loop below indexes both lists with one counter, so a differing count has to end the
    // comparison here.
    ASSERT_EQ(direct.result.meshes.size(), imported.result.meshes.size());
    for (size_t m = 0; m < direct.result.meshes.size(); ++m) {
        const ImportedMesh &d = direct.result.meshes[m], &i = imported.result.meshes[m];
        EXPECT_EQ(d.name, i.name) << m;
        EXPECT_TRUE(SameBits(d.positions, i.positions)) << m;
        // The indices are compared in order: the same triangles with their vertices numbered
        // otherwise, or listed in another order, count as a difference.
        EXPECT_EQ(d.indices, i.indices) << m;
    }
}

// The facets alone, without solid and endsolid lines, so that each case can put its own around
// them. Twelve corners are written for four distinct points. They are wound outward: in the first
// facet (0 1 0) x (1 0 0) gives (0 0 -1), the normal it states.
const char* const TetFacets =
    "facet normal 0 0 -1\n outer loop\n  vertex 0 0 0\n  vertex 0 1 0\n  vertex 1 0 0\n endloop\nendfacet\n"
    "facet normal 0 -1 0\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 0 1\n endloop\nendfacet\n"
    "facet normal 1 1 1\n outer loop\n  vertex 1 0 0\n  vertex 0 1 0\n  vertex 0 0 1\n endloop\nendfacet\n"
    "facet normal -1 0 0\n outer loop\n  vertex 0 0 0\n  vertex 0 0 1\n  vertex 0 1 0\n endloop\nendfacet\n";

// The same four facets wound inward: the part is turned.
const char* const InwardFacets =
    "facet normal 0 0 -1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 1 0\n endloop\nendfacet\n"
    "facet normal 0 -1 0\n outer loop\n  vertex 0 0 0\n  vertex 0 0 1\n  vertex 1 0 0\n endloop\nendfacet\n"
    "facet normal 1 1 1\n outer loop\n  vertex 1 0 0\n  vertex 0 0 1\n  vertex 0 1 0\n endloop\nendfacet\n"
    "facet normal -1 0 0\n outer loop\n  vertex 0 0 0\n  vertex 0 1 0\n  vertex 0 0 1\n endloop\nendfacet\n";

const char* const CubeVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n";
// The same six sides as CubeSides, each number one higher: f 1 4 3 2 is {0, 3, 2, 1} there.
const char* const CubeQuads = "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

// Changes the first occurrence only: in the tetrahedron "vertex 1 0 0" is changed in the first
// facet, while the other facets keep that corner. The text must contain `from`; otherwise find
// gives npos and replace throws std::out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string AllReplaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the text just put in. When "\n" becomes "\r\n" the new text
    // contains the old, and a search from `at` itself would find the same line end for ever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A PLY of the unit cube's eight corners and six quads: the header's vertex properties and face
// list as given, the body in ASCII or in binary of the byte order asked, each value written by
// `put` from its property's type.
std::string CubePly(const std::string& format, const std::string& vertexProperties, const std::string& faceList,
                    const std::string& body, const std::string& after = "") {
    // The counts of 8 and 6 are fixed here. A case with more or fewer faces rewrites "face 6" in
    // the finished text, which works because the header holds the first occurrence. `after`
    // declares further elements, whose values must then follow the faces in the body.
    return "ply\nformat " + format + " 1.0\ncomment a cube\nelement vertex 8\n" + vertexProperties +
           "element face 6\n" + faceList + after + "end_header\n" + body;
}
// In the same order as CubeVertices, so the OBJ and the ASCII PLY files describe one cube.
const int CubeCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Numbered from 0, as PLY counts its vertices.
const int CubeSides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

// `extraFace` is added as it stands, line ends included, and may hold several faces; the caller
// must raise the header's face count to match. Two extra lines go with "face 8".
std::string AsciiCubeBody(const std::string& extraFace = "") {
    std::string body;
    for (const auto& v : CubeCorners)
        body += std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + "\n";
    for (const auto& s : CubeSides)
        body += "4 " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]) + " " +
                std::to_string(s[3]) + "\n";
    return body + extraFace;
}

// The cube in binary: singles for the corners, a byte count and corners of `indexBytes` bytes.
std::string BinaryCubeBody(bool bigEndian, int indexBytes) {
    std::string body;
    // Writes the low `bytes` bytes of a value. Shifting makes the result independent of the byte
    // order of the machine that runs the test.
    const auto put = [&body, bigEndian](uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            // The value 5 in two bytes: big-endian shifts by 8 and then 0 and gives 00 05;
            // little-endian shifts by 0 and then 8 and gives 05 00.
            const int shift = 8 * (bigEndian ? bytes - 1 - b : b);
            body += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    for (const auto& v : CubeCorners)
        for (int k = 0; k < 3; ++k) {
            // Turns 0 into -0.25 and 1 into 0.5. Both are exact in a float, and neither reads the
            // same with its bytes reversed, so a mistaken byte order shows in every coordinate.
            const float f = static_cast<float>(v[k]) * 0.75f - 0.25f;
            uint32_t bits;
            // Copies the float's bit pattern into an integer, which `put` can then shift; a cast
            // would convert the number instead.
            std::memcpy(&bits, &f, 4);
            put(bits, 4);
        }
    for (const auto& s : CubeSides) {
        // The count takes one byte, so the header's list must declare it as uchar or uint8.
        put(4, 1);
        // `indexBytes` must be the size of the index type in the header: 4 for int, 2 for ushort,
        // 1 for uint8. Any other pairing shifts all that follows.
        for (int k = 0; k < 4; ++k) put(static_cast<uint32_t>(s[k]), indexBytes);
    }
    return body;
}

// The files both tables build on: a named tetrahedron, the cube's OBJ lines, and PLY properties.
const std::string tet = std::string("solid tet\n") + TetFacets + "endsolid tet\n";
const std::string cube = std::string(CubeVertices) + CubeQuads;
// Three floats make 12 bytes a corner in a binary body, 96 for the cube's eight.
const std::string xyz = "property float x\nproperty float y\nproperty float z\n";
// In a binary body one quad takes 1 + 4 x 4 = 17 bytes.
const std::string indices = "property list uchar int vertex_indices\n";

// Every form the readers take, each read as the importer reads it.
TEST(TextReaders, GiveWhatTheImporterGives) {
    const std::string dir = TempDirForTest();
    // Negative OBJ indices count back from the vertices read so far. In negative.obj "f -3 -2 -1"
    // after three vertices means 1 2 3, and "f -4 -3 -1" after the fourth means 1 2 4.
    const struct {
        // The ending selects the reader, so a case must carry the one of its format.
        const char* name;
        // A std::string and not a C string, since the binary bodies contain zero bytes.
        std::string text;
        // True where both paths must refuse the file, with the same reason. A NaN refuses it when
        // a face uses the vertex (nan.obj), but not when no face does (unused-nan.obj).
        bool refused;
    } cases[] = {
        {"tet.stl", tet, false},
        {"inward.stl", std::string("solid in\n") + InwardFacets + "endsolid in\n", false},
        {"unnamed.stl", std::string("solid\n") + TetFacets + "endsolid\n", false},
        {"two-solids.stl", tet + "solid second\n" + InwardFacets + "endsolid second\n", false},
        {"no-end.stl", std::string("solid tet\n") + TetFacets, false},
        {"crlf.stl", AllReplaced(AllReplaced(tet, "\n", "\r\n"), "\n ", "\n\t"), false},
        {"long-name.stl", "solid " + std::string(40, 'n') + "\n" + TetFacets + "endsolid\n", false},
        {"four-corners.stl",
         std::string("solid q\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\n"
                     "endloop\nendfacet\n") + TetFacets + "endsolid q\n", false},
        {"collapsed.stl", std::string("solid c\nfacet normal 0 0 0\nouter loop\nvertex 0 0 0\nvertex 0 0 0\nvertex 1 0 0\n"
                                      "endloop\nendfacet\n") + TetFacets + "endsolid\n", false},
        {"empty.stl", "solid empty\nendsolid empty\n", false},
        {"facets-without-corners.stl", Replaced(tet, "endsolid", "facet\nfacet other\nendsolid"), false},
        {"corners-across-facets.stl",
         "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\nendfacet\n"
         "facet\nouter loop\nvertex 0 1 0\nendloop\nendfacet\n"
         "facet normal 0 0 1\nouter loop\nvertex 3 0 0\nvertex 2 0 0\nvertex 0 0 1\nvertex 4 4 4\nendloop\nendfacet\nendsolid\n", false},
        {"numbers.stl", Replaced(Replaced(tet, "vertex 1 0 0", "vertex 1e0 -0 +0."), "vertex 0 0 1", "vertex 0,0 .0 1E+00"), false},
        {"nan.stl", Replaced(tet, "vertex 1 0 0", "vertex nan 0 0"), true},
        {"infinite.stl", Replaced(tet, "vertex 1 0 0", "vertex -inf 0 0"), true},
        {"huge.stl", Replaced(tet, "vertex 1 0 0", "vertex 1e30 0 0"), true},
        {"cube.obj", cube, false},
        {"named.obj", "# a cube\no Box01\n" + cube, false},
        {"two-objects.obj", "o first\n" + cube + "o second\nv 3 0 0\nv 4 0 0\nv 3 1 0\nf 9 10 11\nf -3 -1 -2\n", false},
        {"negative.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\nv 0 0 1\nf -4 -3 -1\nf 1 3 4\nf 2 4 3\n", false},
        {"forms.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvt 0 0\nvt 1 0\nvn 0 0 1\n"
                      "f 1/1/1 2/2/1 3/1/1\nf 1//1 3//1 4//1\nf 1/1 4/2 2/1\nf 2/1/1 4/1/1 3/1/1\n", false},
        {"normals-only.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvn 0 0 1\nf 1/1 2/1 3/1\nf 1 4 2\nf 1 3 4\nf 2 4 3\n", false},
        {"concave-quad.obj", "v 0 0 0\nv 2 0 0\nv 0.5 0.5 0\nv 0 2 0\nv 0.3 0.3 2\nf 1 2 3 4\nf 1 2 5\nf 2 3 5\nf 3 4 5\nf 4 1 5\n", false},
        {"crlf.obj", AllReplaced(cube, "\n", "\r\n"), false},
        {"tabs.obj", "v\t0 0 0\nv 1\t0 0\nv 0 1 0\nv 0 0 1\nf\t1 2 3\nf 1 4 2\nf 1 3 4\nf 2 4 3\ns off\nvp 0.5\n", false},
        {"forward.obj", "f 1 2 3\nf 1 4 2\nf 1 3 4\nf 2 4 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n", false},
        {"unused-nan.obj", cube + "v nan 0 0\n", false},
        {"nan.obj", Replaced(cube, "v 1 1 1", "v nan 1 1"), true},
        {"huge.obj", Replaced(cube, "v 1 1 1", "v 1e30 1 1"), true},
        {"cube.ply", CubePly("ascii", xyz, indices, AsciiCubeBody()), false},
        {"crlf.ply", AllReplaced(CubePly("ascii", xyz, indices, AsciiCubeBody()), "\n", "\r\n"), false},
        {"types.ply", CubePly("ascii", "property double x\nproperty short y\nproperty uchar z\n",
                              "property list uint8 uint vertex_index\n", AsciiCubeBody()), false},
        {"other-properties.ply",
         CubePly("ascii", "property float nx\nproperty float z\nproperty float y\nproperty float x\nproperty uchar red\n",
                 "property uchar flags\nproperty list uchar int vertex_indices\nproperty float quality\n",
                 "0.5 0 0 0 7\n0.5 0 0 1 7\n0.5 0 1 1 7\n0.5 0 1 0 7\n0.5 1 0 0 7\n0.5 1 0 1 7\n0.5 1 1 1 7\n0.5 1 1 0 7\n"
                 "1 4 0 3 2 1 0.5\n1 4 4 5 6 7 0.5\n1 4 0 1 5 4 0.5\n1 4 1 2 6 5 0.5\n1 4 2 3 7 6 0.5\n1 4 3 0 4 7 0.5\n"
                 "0 1\n", "element edge 1\nproperty int vertex1\nproperty int vertex2\n"), false},
        {"points-and-lines.ply", Replaced(CubePly("ascii", xyz, indices, AsciiCubeBody("1 3\n2 0 1\n")), "face 6", "face 8"), false},
        {"index-out-of-range.ply", Replaced(CubePly("ascii", xyz, indices, AsciiCubeBody("3 0 1 99\n3 0 1 -1\n")), "face 6", "face 8"), false},
        {"nan.ply", Replaced(CubePly("ascii", xyz, indices, AsciiCubeBody()), "1 1 1\n", "nan 1 1\n"), true},
        {"little.ply", CubePly("binary_little_endian", xyz, indices, BinaryCubeBody(false, 4)), false},
        {"big.ply", CubePly("binary_big_endian", xyz, "property list uchar ushort vertex_indices\n", BinaryCubeBody(true, 2)), false},
        {"byte-indices.ply", CubePly("binary_little_endian", xyz, "property list uint8 uint8 vertex_indices\n", BinaryCubeBody(false, 1)), false},
    };
    // All cases share one folder, so their names must differ, or a later file takes the place of
    // an earlier one.
    for (const auto& c : cases) ExpectSameAsImporter(WriteFileForTest(dir + "/" + c.name, c.text), c.refused);
}

// What the readers leave: the importer then reads the file (and says what is wrong with it).
TEST(TextReaders, LeaveToTheImporterWhatTheyDoNotReadAsItDoes) {
    const std::string dir = TempDirForTest();
    // Some cases lie close to ones that are taken. The quad 1 3 7 6 of bent-quad.ply has three
    // corners on the plane x + y = 1 and the fourth at x + y = 2, while concave-quad.obj is flat
    // and is read. In truncated.ply 150 bytes hold the corners (96), three quads (51) and 3 bytes
    // of the fourth.
    const struct {
        const char* name;
        // nul.stl gives its replacement's length of 7 explicitly; without it the string would end
        // at the zero byte, as "end".
        std::string text;
    } cases[] = {
        {"capitals.stl", Replaced(tet, "solid tet", "SOLID TET")},
        {"truncated.stl", tet.substr(0, tet.size() - 60)},
        {"no-normal.stl", Replaced(tet, "facet normal 0 0 -1", "facet")},
        {"corners-past-normals.stl", tet + "solid more\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                                     "endloop\nendfacet\nendsolid\n"},
        {"two-corners.stl", "solid q\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\nendfacet\nendsolid\n"},
        {"bad-number.stl", Replaced(tet, "vertex 1 0 0", "vertex x 0 0")},
        {"nul.stl", Replaced(tet, "endloop", std::string("end\0oop", 7))},
        {"name-too-long.stl", "solid " + std::string(1100, 'n') + "\n" + TetFacets},
        {"empty-binary.stl", std::string(80, ' ') + std::string(4, '\0')},
        {"groups.obj", "g a\n" + cube},
        {"materials.obj", "mtllib cube.mtl\nusemtl red\n" + cube},
        {"lines.obj", cube + "l 1 2 3\n"},
        {"points.obj", cube + "p 4\n"},
        {"pentagon.obj", "v 0 0 0\nv 2 0 0\nv 3 1 0\nv 2 2 0\nv 0 2 0\nf 1 2 3 4 5\n"},
        {"two-corner-face.obj", cube + "f 1 2\n"},
        {"zero-index.obj", cube + "f 0 1 2\n"},
        {"out-of-range.obj", cube + "f 1 2 99\n"},
        {"texture-out-of-range.obj", cube + "vt 0 0\nf 1/5 2/1 3/1\n"},
        {"weights.obj", Replaced(cube, "v 0 0 0", "v 0 0 0 1")},
        {"colours.obj", Replaced(cube, "v 0 0 0", "v 0 0 0 1 0.5 0")},
        {"hex.obj", Replaced(cube, "v 0 0 0", "v 0x0 0 0")},
        {"continued.obj", Replaced(cube, "f 1 4 3 2", "f 1 4 \\\n3 2")},
        {"same-name.obj", "o a\n" + cube + "o a\nf 1 2 3\n"},
        {"only-vertices.obj", CubeVertices},
        {"tiny.obj", "v 0 0 0\n"},
        {"bom.obj", "\xEF\xBB\xBF" + cube},
        {"truncated.ply", CubePly("binary_little_endian", xyz, indices, BinaryCubeBody(false, 4).substr(0, 150))},
        {"huge-count.ply", Replaced(CubePly("binary_little_endian", xyz, indices, BinaryCubeBody(false, 4)), "face 6", "face 4000000000")},
        {"no-faces.ply", Replaced(CubePly("ascii", xyz, indices, AsciiCubeBody()), "face 6", "face 0")},
        {"tristrips.ply", Replaced(CubePly("ascii", xyz, indices, AsciiCubeBody()), "element face", "element tristrips")},
        {"pentagon.ply", Replaced(CubePly("ascii", xyz, indices, AsciiCubeBody()), "4 0 3 2 1", "5 0 3 2 1 4")},
        {"vertex-list.ply", CubePly("ascii", xyz + "property list uchar float junk\n", indices, AsciiCubeBody())},
        {"no-z.ply", CubePly("ascii", "property float x\nproperty float y\n", indices, AsciiCubeBody())},
        {"float-indices.ply", CubePly("ascii", xyz, "property list uchar float vertex_indices\n", AsciiCubeBody())},
        {"two-lines.ply", Replaced(CubePly("ascii", xyz, indices, AsciiCubeBody()), "4 0 3 2 1", "4 0 3\n2 1")},
        {"bent-quad.ply", Replaced(CubePly("ascii", xyz, indices, AsciiCubeBody()), "4 2 3 7 6", "4 1 3 7 6")},
        {"bent-quad.obj", Replaced(cube, "f 3 4 8 7", "f 2 4 8 7")},
        {"quad-out-of-range.ply", Replaced(CubePly("ascii", xyz, indices, AsciiCubeBody()), "4 0 3 2 1", "4 0 3 2 99")},
        {"binary-space-first.ply", Replaced(CubePly("binary_little_endian", xyz, indices, BinaryCubeBody(false, 4)),
                                            "end_header\n", "end_header\n ")},
        {"leading-zero.obj", Replaced(cube, "f 1 4 3 2", "f 1 04 3 2")},
        {"comment-after-face.obj", Replaced(cube, "f 1 4 3 2", "f 1 4 3 2 # bottom")},
    };
    // The importer is not run here. Direct itself makes the check, so the outcome it returns can
    // be dropped.
    for (const auto& c : cases) Direct(WriteFileForTest(dir + "/" + c.name, c.text), DirectRead::NotForThisReader);
    // Nothing was written under these names: a file that is not there is left to the importer too,
    // and does not count as Failed.
    Direct(dir + "/missing.obj", DirectRead::NotForThisReader);
    Direct(dir + "/missing.stl", DirectRead::NotForThisReader);
}

// Large files, their lines across the window's blocks, read as the importer reads them; a request
// to close the viewer stops the reading.
TEST(TextReaders, ReadLargeFilesAsTheImporterDoesAndStopWhenAsked) {
    const std::string dir = TempDirForTest();
    const AscMesh torus = FineTorus(200, 100);  // 40,000 triangles: 8.7 MB of ASCII STL, 1.4 MB of OBJ
    // The torus is turned to each format's own axes before it is written, z up for STL and y up
    // for OBJ.
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"fine.stl", AsciiStl("Fine", InZUpAxes(torus))},
                                     std::pair<std::string, std::string>{"fine.obj", ObjText("Fine", InYUpAxes(torus))}}) {
        const std::string path = WriteFileForTest(dir + "/" + name, text);
        // Comes before the request to close, because this comparison needs a reading that runs to
        // its end.
        ExpectSameAsImporter(path, false);
        // Asked for before the reading begins, so the stop does not depend on how fast the machine
        // reads.
        RequestClose();
        const Outcome stopped = Direct(path, DirectRead::Stopped);
        // Takes the request back. Without this the next file's comparison would start with the
        // request still standing, and would be stopped instead of read.
        ResetKeyboard();
        // A stopped reading must hand over no meshes, not those it had begun.
        EXPECT_TRUE(stopped.result.meshes.empty());
    }
}

}  // namespace
