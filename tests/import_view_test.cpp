// Imported models through the real programs: they stand up by their format's up axis or --up, mirrored
// and inward-wound parts show their lit side, small parts keep their faces, unsound files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tools/asc_writer.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

// Writes mesh files into a temporary directory, runs a built program on each as a child process,
// and judges the result by the saved indexed picture, the exit code and the printed text. Most
// tests go through FirstView, which hands back a Shot, and then reduce its pixels to a few
// numbers: an extent, the widths of two bands, a pixel count or the share of pixels that differ.
// Those numbers are held against loose bounds or against a second picture made in the same test,
// so no stored pictures are needed. The refusal cases run the program directly, as they look for
// messages and not for a picture.
const std::string Mono = VELARO_MONO_EXE;
const std::string Stereo = VELARO_STEREO_EXE;

// What one run left behind. FirstView itself checks that the picture could be read; judging the
// exit code and the text in run is left to the caller.
struct Shot {
    RunResult run;
    IndexedPng png;
};

// The first view of the file (written into a fresh directory), saved by --output.
Shot FirstView(const std::string& exe, const std::string& name, const std::string& bytes,
               std::vector<std::string> options = {}) {
    const std::string dir = TempDirForTest();
    const std::string path = WriteFileForTest(dir + "/" + name, bytes);
    // The case's own options go first and the mesh path last, so an option with a separate value,
    // such as "--up" "+Z", keeps its value next to it.
    options.insert(options.end(), {"--output", dir + "/view.png", path});
    Shot shot;
    shot.run = RunProgram(exe, options, "");
    // A missing picture is recorded as a failure but does not stop the test, so the caller still
    // gets a Shot and can report the exit code as well. The program's error text is added to the
    // message.
    EXPECT_TRUE(ReadIndexedPng(dir + "/view.png", shot.png)) << name << ": " << shot.run.err;
    return shot;
}

// The extent on the screen of the object's pixels (neither the background nor the light marker).
struct Extent {
    int width = 0, height = 0;
};

Extent ObjectExtent(const IndexedPng& png) {
    // The limits start inside out, so the first object pixel sets all four and right stays -1 when
    // there is none.
    int left = png.width, right = -1, top = png.height, bottom = -1;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const uint8_t p = png.pixels[static_cast<size_t>(y) * png.width + x];
            if (p == 0 || p == 255) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // Both ends count, hence the + 1: columns 10 to 19 are 10 wide. A picture without object
    // pixels gives 0 by 0, which fails the strict comparisons of the standing, lying and end-on
    // cases alike.
    return right < 0 ? Extent{} : Extent{right - left + 1, bottom - top + 1};
}

// The share of pixels on which two pictures differ.
double Differing(const IndexedPng& a, const IndexedPng& b) {
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
    // An empty first picture counts as wholly different, which avoids a division by zero and fails
    // the tests that ask for a small difference.
    return a.pixels.empty() ? 1.0 : static_cast<double>(differ) / a.pixels.size();
}

// A Valve SMD model of the mesh: one bone at rest, each triangle with its material's line.
std::string SmdText(const AscMesh& mesh) {
    std::string out = "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\ntriangles\n";
    for (const AscTriangle& f : mesh.faces) {
        out += "skin\n";
        for (int corner : {f.a, f.b, f.c}) {
            const AscPoint& v = mesh.vertices[static_cast<size_t>(corner)];
            out += "0 " + mesh_formats::Decimal(v.x) + " " + mesh_formats::Decimal(v.y) + " " + mesh_formats::Decimal(v.z) +
                   " 0 0 1 0 0\n";
        }
    }
    return out + "end\n";
}

// A trueSpace scene in its ASCII form: one polyhedron of the mesh's quads, placed as it stands.
std::string TrueSpaceText(const AscMesh& mesh) {
    std::string head = "Caligari V00.01ALH";
    head.resize(31, ' ');
    std::string out = head + "\nPolH V0.08 Id 1 Parent 0 Size 0\nName tall\ncenter 0 0 0\nx axis 1 0 0\n"
                             "y axis 0 1 0\nz axis 0 0 1\nTransform\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n";
    out += "World Vertices " + std::to_string(mesh.vertices.size()) + "\n";
    for (const AscPoint& v : mesh.vertices)
        out += mesh_formats::Decimal(v.x) + " " + mesh_formats::Decimal(v.y) + " " + mesh_formats::Decimal(v.z) + "\n";
    out += "Texture Vertices 1\n0 0\nFaces " + std::to_string(mesh.faces.size()) + "\n";
    for (const AscTriangle& f : mesh.faces)
        out += "Face verts 3 flags 0 mat 0\n<" + std::to_string(f.a) + ",0> <" + std::to_string(f.b) + ",0> <" +
               std::to_string(f.c) + ",0>\n";
    return out + "DrawFlags 0\nEND  V1.00 Id 0 Parent 0 Size 0\n";
}

// A 3D GameStudio terrain (HMP7) of n x n heights spaced `step` apart along x and y, all lowest but
// the middle one, highest: a spike along z, 8 steps tall (the format's height range).
std::string Hmp7Spike(int n, float step) {
    std::string out = "HMP7";
    const auto put32 = [&out](uint32_t v) { mesh_formats::Put32(out, v); };
    const auto putFloat = [&out](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        mesh_formats::Put32(out, bits);
    };
    put32(0);                                              // version
    for (int i = 0; i < 7; ++i) putFloat(i < 3 ? 1.0f : 0.0f);  // scale, origin, bounding radius
    putFloat(step);
    putFloat(step);
    putFloat(static_cast<float>(n));  // heights along x
    for (uint32_t v : {0u, 0u, 0u, static_cast<uint32_t>(n * n), 0u, 1u, 0u, 0u}) put32(v);  // one frame, no skin
    putFloat(0.0f);
    out.append(36, '\0');  // the frame's head, which the reader passes over
    for (int i = 0; i < n * n; ++i) {
        mesh_formats::Put16(out, i == n * n / 2 ? 0xFFFFu : 0u);
        out.append(2, '\0');  // the normal
    }
    return out;
}

// A motion-capture file (CSM) of one frame of markers stacked along z: the importer shows each
// marker as a small shape.
std::string CsmColumn(int markers) {
    std::string order, points = "1";
    for (int i = 0; i < markers; ++i) {
        order += " M" + std::to_string(i);
        points += " 0 0 " + std::to_string(10 * i);
    }
    // The frame range spans more than the one frame: the importer makes room for the keys by it,
    // and for none from a range of one frame (it then writes past that room); without a range it
    // crashes.
    return "$Filename column\n$FirstFrame 1\n$LastFrame 3\n$Rate 30\n$Order\n" + order + "\n$Points\n" + points + "\n";
}

// The mesh's corners "x y z" (or joined by `between`), one to a line after `before`.
std::string PointLines(const AscMesh& mesh, const char* before, const char* between, const char* after) {
    std::string out;
    for (const AscPoint& v : mesh.vertices)
        out += before + mesh_formats::Decimal(v.x) + between + mesh_formats::Decimal(v.y) + between +
               mesh_formats::Decimal(v.z) + after;
    return out;
}

// A DirectX text file: one mesh, as Direct3D holds it (y-up, left-handed: the file's z negated).
std::string DirectXText(const AscMesh& mesh) {
    AscMesh left = mesh;
    for (AscPoint& v : left.vertices) v.z = -v.z;
    std::string out = "xof 0303txt 0032\nMesh tall {\n" + std::to_string(left.vertices.size()) + ";\n";
    std::string points = PointLines(left, "", ";", ";,\n");
    points.replace(points.size() - 2, 1, ";");
    out += points + std::to_string(left.faces.size()) + ";\n";
    for (size_t i = 0; i < left.faces.size(); ++i) {
        const AscTriangle& f = left.faces[i];
        out += "3;" + std::to_string(f.a) + "," + std::to_string(f.c) + "," + std::to_string(f.b) + ";" +
               (i + 1 < left.faces.size() ? ",\n" : ";\n");
    }
    return out + "}\n";
}

// An AC3D file: one polygon object of the mesh's triangles.
std::string Ac3dText(const AscMesh& mesh) {
    std::string out = "AC3Db\nMATERIAL \"m\" rgb 1 1 1  amb 0.2 0.2 0.2  emis 0 0 0  spec 0 0 0  shi 0  trans 0\n"
                      "OBJECT world\nkids 1\nOBJECT poly\nname \"tall\"\nnumvert " +
                      std::to_string(mesh.vertices.size()) + "\n" + PointLines(mesh, "", " ", "\n") +
                      "numsurf " + std::to_string(mesh.faces.size()) + "\n";
    for (const AscTriangle& f : mesh.faces)
        out += "SURF 0x10\nmat 0\nrefs 3\n" + std::to_string(f.a) + " 0 0\n" + std::to_string(f.b) + " 0 0\n" +
               std::to_string(f.c) + " 0 0\n";
    return out + "kids 0\n";
}

// A DXF drawing of the mesh's triangles as 3DFACE entities (the fourth corner repeating the third).
std::string DxfText(const AscMesh& mesh) {
    std::string out = "0\nSECTION\n2\nENTITIES\n";
    for (const AscTriangle& f : mesh.faces) {
        out += "0\n3DFACE\n8\n0\n";
        const int corners[4] = {f.a, f.b, f.c, f.c};
        for (int k = 0; k < 4; ++k) {
            const AscPoint& v = mesh.vertices[static_cast<size_t>(corners[k])];
            out += std::to_string(10 + k) + "\n" + mesh_formats::Decimal(v.x) + "\n" + std::to_string(20 + k) + "\n" +
                   mesh_formats::Decimal(v.y) + "\n" + std::to_string(30 + k) + "\n" + mesh_formats::Decimal(v.z) + "\n";
        }
    }
    return out + "0\nENDSEC\n0\nEOF\n";
}

TEST(ImportView, ATallBoxStandsUpByItsFormatsAxisAndLiesDownWhenToldOtherwise) {
    const AscMesh alongY = Box({-1, -4, -1}, {1, 4, 1});
    const AscMesh alongZ = Box({-1, -1, -4}, {1, 1, 4});
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
        enum { Standing, Lying, EndOn } seen;
    };
    for (const Case& c : std::vector<Case>{
             {"tall.obj", ObjText("Tall", alongY), {}, Case::Standing},
             {"tall.gltf", GltfText("Tall", alongY), {}, Case::Standing},
             {"tall.ply", BinaryPly("Tall", alongY), {}, Case::Standing},
             {"tall.stl", BinaryStl("Tall", alongZ), {}, Case::Standing},
             {"tall.3ds", Binary3ds("Tall", alongZ), {}, Case::Standing},
             {"tall.smd", SmdText(alongZ), {}, Case::Standing},
             {"tall.x", DirectXText(alongY), {}, Case::Standing},
             {"tall.ac", Ac3dText(alongY), {}, Case::Standing},
             // AutoCAD's world is z-up; the importer turns a drawing to y-up itself.
             {"tall.dxf", DxfText(alongZ), {}, Case::Standing},
             {"tall.cob", TrueSpaceText(alongZ), {}, Case::Standing},
             {"tall.hmp", Hmp7Spike(3, 0.5f), {}, Case::Standing},
             {"tall.csm", CsmColumn(5), {}, Case::Standing},
             // Taken as z-up, the box's y (the front of a z-up file) points at the eye.
             {"lying.obj", ObjText("Tall", alongY), {"--up", "+Z"}, Case::EndOn},
             {"lying.stl", BinaryStl("Tall", alongY), {}, Case::EndOn},
             {"wide.stl", BinaryStl("Wide", Box({-4, -1, -1}, {4, 1, 1})), {}, Case::Lying},
             {"standing.stl", BinaryStl("Tall", alongY), {"--up", "-Y"}, Case::Standing},
             {"sideways.obj", ObjText("Tall", Box({-4, -1, -1}, {4, 1, 1})), {"--up=+x"}, Case::Standing},
             {"wide.obj", ObjText("Wide", Box({-4, -1, -1}, {4, 1, 1})), {}, Case::Lying},
         }) {
        SCOPED_TRACE(c.name);
        const Shot shot = FirstView(Mono, c.name, c.bytes, c.options);
        EXPECT_EQ(shot.run.exitCode, 0) << shot.run.err;
        const Extent e = ObjectExtent(shot.png);
        if (c.seen == Case::Standing) { EXPECT_GT(e.height, 2 * e.width) << e.width << " x " << e.height; }
        if (c.seen == Case::Lying) { EXPECT_GT(e.width, 2 * e.height) << e.width << " x " << e.height; }
        if (c.seen == Case::EndOn) {
            EXPECT_LT(e.height, 2 * e.width) << e.width << " x " << e.height;
            EXPECT_LT(e.width, 2 * e.height) << e.width << " x " << e.height;
        }
    }
}

// How wide the object is in its top and its bottom rows (a tenth of its height each).
std::pair<int, int> TopAndBottomWidths(const IndexedPng& png) {
    int top = png.height, bottom = -1;
    // Each row's width runs from its leftmost to its rightmost object pixel, gaps included; rows
    // without object pixels stay 0 and do not move top or bottom.
    std::vector<int> widths(png.height, 0);
    for (int y = 0; y < png.height; ++y) {
        int left = png.width, right = -1;
        for (int x = 0; x < png.width; ++x) {
            const uint8_t p = png.pixels[static_cast<size_t>(y) * png.width + x];
            if (p == 0 || p == 255) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (right < 0) continue;
        widths[y] = right - left + 1;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // An object on rows 20 to 139 is 120 rows high, so the bands are rows 20 to 31 and 128 to 139.
    // The minimum of 1 keeps objects under ten rows high measurable.
    const int band = std::max(1, (bottom - top + 1) / 10);
    int upper = 0, lower = 0;
    // With no object pixels top is the picture height and bottom is -1; the second condition then
    // keeps the loop from indexing outside widths, and both results are 0.
    for (int k = 0; k < band && top <= bottom; ++k) {
        upper = std::max(upper, widths[top + k]);
        lower = std::max(lower, widths[bottom - k]);
    }
    return {upper, lower};
}

TEST(ImportView, APyramidShowsItsApexAtTheTop) {
    // Its apex along the file's up: +y for OBJ and glTF, +z for STL and 3DS.
    const AscMesh zUp = Pyramid({0, 0, -60}, 50, 150);
    AscMesh yUp = zUp;
    // A quarter turn about x: (0, 0, 1) becomes (0, 1, 0). The minus sign matters, because
    // swapping y and z alone would mirror the pyramid and reverse the winding of its faces.
    for (AscPoint& v : yUp.vertices) v = AscPoint{v.x, v.z, -v.y};
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"p.obj", ObjText("P", yUp)},
             {"p.gltf", GltfText("P", yUp)},
             {"p.stl", BinaryStl("P", zUp)},
             {"p.3ds", Binary3ds("P", zUp)},
         }) {
        const Shot shot = FirstView(Mono, name, bytes);
        const auto [upper, lower] = TopAndBottomWidths(shot.png);
        // The factor of 3 leaves room for perspective and the viewing angle, yet an upside-down
        // pyramid fails, and so does an empty picture, as 0 < 0 is false.
        EXPECT_LT(3 * upper, lower) << name << ": " << upper << " wide at the top, " << lower << " at the bottom";
    }
}

// The mean column of the object's pixels in its top and bottom rows (a fifth of its height each).
std::pair<double, double> TopAndBottomColumns(const IndexedPng& png) {
    int top = png.height, bottom = -1;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const uint8_t p = png.pixels[static_cast<size_t>(y) * png.width + x];
            if (p == 0 || p == 255) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    const int band = std::max(1, (bottom - top + 1) / 5);
    double sum[2] = {0, 0}, count[2] = {0, 0};
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < png.width; ++x) {
            const uint8_t p = png.pixels[static_cast<size_t>(y) * png.width + x];
            if (p == 0 || p == 255) continue;
            const int at = y < top + band ? 0 : y > bottom - band ? 1 : -1;
            if (at < 0) continue;
            sum[at] += x;
            ++count[at];
        }
    return {count[0] > 0 ? sum[0] / count[0] : -1, count[1] > 0 ? sum[1] / count[1] : -1};
}

TEST(ImportView, AnLReadsAsAnLWithItsFootToTheRight) {
    // An L as other viewers show it from the front: its stem up, its foot along +x, to the right.
    // Built of two boxes, y-up (OBJ, glTF: front +z) and z-up (STL, 3DS: front -y).
    AscMesh yUp = Box({0, 0, 0}, {1, 5, 1});
    const AscMesh foot = Box({1, 0, 0}, {3, 1, 1});
    const int base = static_cast<int>(yUp.vertices.size());
    yUp.vertices.insert(yUp.vertices.end(), foot.vertices.begin(), foot.vertices.end());
    for (AscTriangle f : foot.faces) yUp.faces.push_back({f.a + base, f.b + base, f.c + base});
    AscMesh zUp = yUp;
    for (AscPoint& v : zUp.vertices) v = AscPoint{v.x, -v.z, v.y};
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"l.obj", ObjText("L", yUp)},
             {"l.gltf", GltfText("L", yUp)},
             {"l.stl", BinaryStl("L", zUp)},
             {"l-ascii.stl", AsciiStl("L", zUp)},
             {"l.3ds", Binary3ds("L", zUp)},
             {"l.x", DirectXText(yUp)},
             {"l.ac", Ac3dText(yUp)},
             {"l.dxf", DxfText(zUp)},
             {"l.cob", TrueSpaceText(zUp)},
         }) {
        const Shot shot = FirstView(Mono, name, bytes);
        EXPECT_EQ(shot.run.exitCode, 0) << name << shot.run.err;
        const auto [upper, lower] = TopAndBottomColumns(shot.png);
        ASSERT_GE(upper, 0) << name;
        EXPECT_GT(lower, upper + 20) << name << ": the foot is not to the right of the stem";
    }
    // The mirror and the reversed winding together: the OBJ's front is lit as the 3D Studio ASCII
    // reader lights the L's mirror image (x negated, each face wound the other way) turned the same
    // way: the same most common shade (the fits differ a little in size).
    AscMesh mirrored = yUp;
    for (AscPoint& v : mirrored.vertices) v.x = -v.x;
    for (AscTriangle& f : mirrored.faces) std::swap(f.b, f.c);
    AscWriter asc(false);
    asc.Object("L", mirrored, AscLabels::Joined, "");
    const Shot imported = FirstView(Mono, "l.obj", ObjText("L", yUp));
    const Shot ascii = FirstView(Mono, "l.asc", asc.Finish(), {"--up", "+Y", "--fit"});
    const auto mostCommon = [](const IndexedPng& png) {
        std::vector<size_t> count(256, 0);
        for (uint8_t p : png.pixels)
            if (p != 0 && p != 255) ++count[p];
        return std::max_element(count.begin(), count.end()) - count.begin();
    };
    EXPECT_EQ(mostCommon(imported.png), mostCommon(ascii.png));
    EXPECT_GT(TopAndBottomColumns(ascii.png).second, TopAndBottomColumns(ascii.png).first + 20);
}

TEST(ImportView, TheAsciiReaderTurnsOnlyWhenAsked) {
    const std::string asc = std::string(VELARO_SOURCE_DIR) + "/samples/scene.asc";
    std::ifstream in(asc, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    // As read, the first view draws -z upward: --up -Z changes nothing, --up +Z turns the scene over.
    const Shot plain = FirstView(Stereo, "scene.asc", bytes);
    const Shot asUp = FirstView(Stereo, "scene.asc", bytes, {"--up", "-Z"});
    const Shot turned = FirstView(Stereo, "scene.asc", bytes, {"--up", "+Z"});
    EXPECT_EQ(plain.png.pixels, asUp.png.pixels);
    EXPECT_GT(Differing(plain.png, turned.png), 0.05);
}

TEST(ImportView, MirroredAndInwardWoundCubesShowTheirLitSide) {
    // A box longer along x than along z, so that every side a view shows has its own shade.
    const AscMesh cube = Box({-2, -1, -1.5}, {2, 1, 1.5});
    AscMesh inward = cube;
    for (AscTriangle& f : inward.faces) std::swap(f.b, f.c);
    const Shot plain = FirstView(Mono, "cube.gltf", GltfText("Cube", cube));
    ASSERT_EQ(plain.run.exitCode, 0) << plain.run.err;
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"mirror-x.gltf", GltfText("Cube", cube, {-1, 1, 1})},
             {"mirror-z.gltf", GltfText("Cube", cube, {1, 1, -1})},
             {"inward.gltf", GltfText("Cube", inward)},
             {"inward-mirrored.gltf", GltfText("Cube", inward, {1, -1, 1})},
         }) {
        const Shot shot = FirstView(Mono, name, bytes);
        EXPECT_EQ(shot.run.exitCode, 0) << name << shot.run.err;
        EXPECT_LT(Differing(shot.png, plain.png), 0.005) << name;
    }
    // The same box from an OBJ file, whose winding is kept.
    const Shot twice = FirstView(Mono, "plain.obj", ObjText("Cube", cube));
    EXPECT_LT(Differing(twice.png, plain.png), 0.005);
    // With one more face: the +x side again as a degenerate polygon of 1,000 corners running round it
    // the other way 250 times. Its many copies of one face must not turn the box inside out.
    std::string lapped = ObjText("Cube", cube) + "f";
    for (int lap = 0; lap < 250; ++lap) lapped += " 6 8 4 2";
    const Shot degenerate = FirstView(Mono, "lapped.obj", lapped + "\n");
    EXPECT_EQ(degenerate.run.exitCode, 0) << degenerate.run.err;
    EXPECT_LT(Differing(degenerate.png, plain.png), 0.005);
}

// The shade bytes the object's pixels carry (neither the background nor the light marker).
std::set<uint8_t> ObjectShades(const IndexedPng& png) {
    std::set<uint8_t> shades;
    for (uint8_t p : png.pixels)
        if (p != 0 && p != 255) shades.insert(p);
    return shades;
}

TEST(ImportView, AMirroredOpenSheetShowsTheSideItsMirrorTurnsToTheEye) {
    // A flat sheet, which no volume can turn outward, facing the file's front (+z), which the first
    // view looks at under the light: lit. A mirror across x or y leaves the same sheet facing the eye;
    // one across z leaves it in the same place facing away, in the floor shade.
    const AscMesh sheet = Ground(2, 2, 0.5);
    const Shot plain = FirstView(Mono, "sheet.gltf", GltfText("Sheet", sheet));
    ASSERT_EQ(plain.run.exitCode, 0) << plain.run.err;
    const std::set<uint8_t> lit = ObjectShades(plain.png);
    ASSERT_EQ(lit.size(), 1u);
    ASSERT_GT(*lit.begin(), 1);
    for (const auto& [name, scale] : std::vector<std::pair<std::string, AscPoint>>{
             {"mirror-x.gltf", {-1, 1, 1}}, {"mirror-y.gltf", {1, -1, 1}}, {"mirror-z.gltf", {1, 1, -1}}}) {
        const Shot shot = FirstView(Mono, name, GltfText("Sheet", sheet, scale));
        EXPECT_EQ(shot.run.exitCode, 0) << name << shot.run.err;
        EXPECT_EQ(ObjectShades(shot.png), name == "mirror-z.gltf" ? std::set<uint8_t>{1} : lit) << name;
        EXPECT_EQ(ObjectExtent(shot.png).width, ObjectExtent(plain.png).width) << name;
    }
}

// An OBJ file of many objects, each "o NAME" and its vertices and faces.
struct ObjScene {
    std::string text;
    size_t vertices = 0;
    void Add(const std::string& name, const AscMesh& mesh) {
        // An empty name writes no "o" line, so the mesh continues whatever object is current.
        if (!name.empty()) text += "o " + name + "\n";
        for (const AscPoint& v : mesh.vertices)
            text += "v " + mesh_formats::Decimal(v.x) + " " + mesh_formats::Decimal(v.y) + " " + mesh_formats::Decimal(v.z) + "\n";
        // OBJ counts vertices from 1 and through the whole file, not per object: after a mesh of 8
        // vertices, corner 0 of the next one is written as 9.
        for (const AscTriangle& f : mesh.faces)
            text += "f " + std::to_string(vertices + f.a + 1) + " " + std::to_string(vertices + f.b + 1) + " " +
                    std::to_string(vertices + f.c + 1) + "\n";
        // Must follow the face loop, which needs the number of vertices written before this mesh.
        vertices += mesh.vertices.size();
    }
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character after the last match, so overlapping matches count too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

size_t ObjectPixels(const IndexedPng& png) {
    size_t n = 0;
    for (uint8_t p : png.pixels) n += p != 0 && p != 255;
    return n;
}

TEST(ImportView, SmallPartsBesideALargeOneKeepTheirFacesAndThousandsOfCubesShow) {
    ObjScene sixty;
    sixty.Add("Sphere", Torus(100, 60, 110, 90));  // 19,800 faces
    for (int i = 0; i < 60; ++i) {
        const double x = -200 + (i % 10) * 40, y = 150 + (i / 10) * 30;
        sixty.Add("Cube" + std::to_string(i), Box({x, y, 0}, {x + 10, y + 10, 10}));
    }
    const Shot shot = FirstView(Mono, "sixty.obj", sixty.text, {"--faces", "3200"});
    EXPECT_EQ(shot.run.exitCode, 0) << shot.run.err;
    EXPECT_EQ(Count(shot.run.out, "CUBE"), 60u) << shot.run.out;
    EXPECT_EQ(Count(shot.run.out, "faces simplified to"), 1u) << shot.run.out;
    EXPECT_NE(shot.run.out.find("SPHERE (0)\n19800 faces simplified to 2478\n"), std::string::npos) << shot.run.out;
    // 300 spheres of 320 faces, more than the 65,535 faces of an imported file's tables: each is
    // simplified, none below a box's twelve faces.
    ObjScene spheres;
    for (int i = 0; i < 300; ++i) {
        AscMesh ball = Icosphere(10, 2);
        for (AscPoint& v : ball.vertices) v = AscPoint{v.x + (i % 20) * 25.0, v.y + (i / 20) * 25.0, v.z};
        spheres.Add("Ball" + std::to_string(i), ball);
    }
    const Shot balls = FirstView(Mono, "balls.obj", spheres.text);
    EXPECT_EQ(balls.run.exitCode, 0) << balls.run.err;
    EXPECT_EQ(Count(balls.run.out, "\nBALL"), 300u);
    EXPECT_EQ(Count(balls.run.out, "320 faces simplified to "), 300u);
    for (size_t at = balls.run.out.find("simplified to "); at != std::string::npos;
         at = balls.run.out.find("simplified to ", at + 1))
        EXPECT_GE(std::stoi(balls.run.out.substr(at + 14)), 12);
    // Five thousand cubes, in one object and in as many objects: in a block, and unit cubes one unit
    // apart in a grid and in a row. In the tables of 3200 they are merged into clusters.
    struct Cubes {
        const char* what;
        int perRow, perLayer;
        double size, step;
        int width;  // the least width on the screen of what shows; 0: nothing to see
    };
    for (const Cubes& c : {Cubes{"block", 50, 500, 8, 20, 150}, Cubes{"grid", 100, 5000, 1, 2, 150},
                           Cubes{"row", 5000, 5000, 1, 2, 0}})
        for (bool objects : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (objects ? " as objects" : " as one"));
            ObjScene cubes;
            for (int i = 0; i < 5000; ++i) {
                const double x = (i % c.perRow) * c.step, y = (i / c.perRow % (c.perLayer / c.perRow)) * c.step,
                             z = (i / c.perLayer) * c.step;
                cubes.Add(objects ? "C" + std::to_string(i) : "", Box({x, y, z}, {x + c.size, y + c.size, z + c.size}));
            }
            const Shot many = FirstView(Mono, "cubes.obj", cubes.text, {"--faces", "3200"});
            EXPECT_EQ(many.run.exitCode, 0) << many.run.err;
            EXPECT_EQ(Count(many.run.out, "5000 parts merged into 133 clusters\n"), objects ? 1u : 0u) << many.run.out;
            EXPECT_EQ(Count(many.run.out, "simplified to 0\n"), 0u);
            EXPECT_EQ(Count(many.run.err, "no mesh found"), 0u) << many.run.err;
            // A row ten thousand times as long as it is thick is fitted thinner than a pixel.
            if (c.width == 0) continue;
            EXPECT_GT(ObjectExtent(many.png).width, c.width);
            EXPECT_GT(ObjectPixels(many.png), 320u * 200 / 50);
        }
}

TEST(ImportView, UnsoundCoordinatesAreRefusedAndPointsAndLinesSaidForWhatTheyAre) {
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    AscMesh cube = Box({-1, -1, -1}, {1, 1, 1});
    AscMesh infinite = cube;
    infinite.vertices[3].y = 1.0 / 0.0;
    AscMesh cloud;
    for (int i = 0; i < 70051; ++i) cloud.vertices.push_back({i % 100 * 1.0, i / 100 % 100 * 1.0, i / 10000 * 1.0});
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
        std::string says;
    };
    const std::string unsound = "cannot import it: it holds coordinates that are not finite numbers or lie beyond 1e18";
    for (const Case& c : std::vector<Case>{
             {"inf.obj", triangle + "v 0 inf 0\nf 1 2 4\n", {}, unsound},
             {"nan.obj", triangle + "v nan 0 0\nf 4 2 3\n", {}, unsound},
             {"far.obj", triangle + "v 0 0 1e30\nf 1 2 4\n", {}, unsound},
             {"inf.gltf", GltfText("Cube", infinite), {}, unsound},
             {"far-placed.gltf", GltfText("Cube", cube, {1e20, 1, 1}), {}, unsound},
             {"cloud.ply", BinaryPly("Cloud", cloud), {}, "only points (70,051) and no faces"},
             {"points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\np 1 2 3\n", {}, "only points (3) and no faces"},
             {"lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\nl 2 3\nl 3 1\np 1\n", {},
              "only points (1) and lines (3) and no faces"},
             // Faces whose corners lie in one place (which the weld drops) or on one line.
             {"point.obj", "v 1 1 1\nv 1 1 1\nv 1 1 1\nf 1 2 3\n", {}, "all of its faces have no area"},
             {"flat.obj", "v 1 1 1\nv 1 1 1\nv 0 0 0\nv 2 2 2\nf 1 2 3\nf 3 1 4\n", {}, "all of its faces have no area"},
         }) {
        SCOPED_TRACE(c.name);
        const std::string dir = TempDirForTest();
        const std::string path = WriteFileForTest(dir + "/" + c.name, c.bytes);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--script", "/dev/null", path});
        const RunResult r = RunProgram(Mono, args, "");
        EXPECT_EQ(r.exitCode, 3) << r.err;
        EXPECT_EQ(r.err, "velaro-mono: " + path + ": " + c.says + "\n");
        EXPECT_NE(r.out.find("Cannot read the file"), std::string::npos);
    }
    // A coordinate that is not finite in a vertex that no face names is of no harm.
    const Shot spare = FirstView(Mono, "spare.obj", triangle + "v inf 0 0\n");
    EXPECT_EQ(spare.run.exitCode, 0) << spare.run.err;
}

}  // namespace
