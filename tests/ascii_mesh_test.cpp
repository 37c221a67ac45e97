// Tests of LoadAsciiMesh on well-formed input: line forms, numbering, object lines, progress.
#include "meshio/ascii/ascii_mesh.h"

#include <gtest/gtest.h>

#include "mesh/store.h"
#include "meshio/ascii/text.h"
#include "tests/support/mesh_file_support.h"

namespace {

class AsciiMesh : public testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }

    static void ExpectVertex(int n, float x, float y, float z) {
        ASSERT_GE(VertexCount, n);
        const Vertex& v = VertexTable[n - 1];
        EXPECT_EQ(v.x, x) << "vertex " << n;
        EXPECT_EQ(v.y, y) << "vertex " << n;
        EXPECT_EQ(v.z, z) << "vertex " << n;
    }
    static void ExpectFace(int n, int a, int b, int c, int colour = 0) {
        ASSERT_GE(FaceCount, n);
        const Face f = FaceTable[n - 1];  // a copy: the packed fields cannot be bound to references
        EXPECT_EQ(int{f.a}, a) << "face " << n;
        EXPECT_EQ(int{f.b}, b) << "face " << n;
        EXPECT_EQ(int{f.c}, c) << "face " << n;
        EXPECT_EQ(int{f.colour}, colour) << "face " << n;
    }
};

// n vertex lines, each (1, 1, 1).
std::string Vertices(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "Vertex " + std::to_string(i) + ":  X: 1  Y: 1  Z: 1\r\n";
    return text;
}

TEST_F(AsciiMesh, EmptyFile) {
    const std::string path = WriteFileForTest(TempDirForTest() + "/empty.asc", "");
    const LoadOutput out = LoadFileForTest(path);
    EXPECT_EQ(out.title, "Loading : " + UpperFold(path) + "\n" + RuleLine());
    EXPECT_EQ(out.body, "\r100.0 %\rReady.\n");
    EXPECT_EQ(VertexCount, 0);
    EXPECT_EQ(FaceCount, 0);
    EXPECT_EQ(ObjectBase, 0);
}

TEST_F(AsciiMesh, VertexLinesAreScaledAndRoundedToSingle) {
    LoadBytesForTest("Vertex 0:  X: 1.5  Y: -2  Z: 0.25\r\nvertex 1:  x: 10  y: 0  z: 0\r\n");
    ASSERT_EQ(VertexCount, 2);
    ExpectVertex(1, 0.15f, -0.2f, 0.025f);
    ExpectVertex(2, 1.0f, 0.0001f, 0.0001f);  // zeros are stored as 0.0001
}

TEST_F(AsciiMesh, CoordinateWords) {
    LoadBytesForTest(
        "Vertex 0:  X:-1.013187     Y:-0.999930     Z:-0.000001\r\n"  // labels joined to numbers
        "VERTEX 1: X:1 Y: 2 Z:3\r\n"                                  // both forms on one line
        "VERTEX 2: X:: 5 Y:7 Z:8\r\n"    // 'X::' gives ':', then '5' is a skipped word, 'Y:7' no number
        "VERTEX 3: 4 5 6 7 8 9\r\n"      // no labels: every other word counts
        "VERTEX 4: A1 2 B3 4 C5 6\r\n"   // a second character other than ':' is no label
        "VERTEX 5: X: 1e2 Y: +2.5 Z: 2.5E-1\r\n",  // 'e' is upper-cased with the line
        1.0f);
    ASSERT_EQ(VertexCount, 6);
    ExpectVertex(1, -1.013187f, -0.99993f, -0.000001f);
    ExpectVertex(2, 1.0f, 2.0f, 3.0f);
    ExpectVertex(3, 0.0001f, 0.0001f, 8.0f);
    ExpectVertex(4, 5.0f, 7.0f, 9.0f);
    ExpectVertex(5, 2.0f, 4.0f, 6.0f);
    ExpectVertex(6, 100.0f, 2.5f, 0.25f);
}

TEST_F(AsciiMesh, ListHeadersAndShortVertexLines) {
    LoadBytesForTest(
        "VERTEX LIST:\r\nVertex list:\r\nFACE LISTING\r\nFace List\r\nVertex List:\r\n"
        "VERTEX 5\r\n"              // no coordinates: all three are 0
        "VERTEX LIS X: 3 Y: 3 Z: 3\r\n"  // 'LIS' is not 'LIST': a vertex
        "FACE LIST A:0 B:0 C:0\r\n");
    ASSERT_EQ(VertexCount, 2);
    ExpectVertex(1, 0.0001f, 0.0001f, 0.0001f);
    ExpectVertex(2, 0.3f, 0.3f, 0.3f);
    EXPECT_EQ(FaceCount, 0);
}

TEST_F(AsciiMesh, KeywordsAreWholeFirstWordsAfterFolding) {
    LoadBytesForTest(
        "VERTEXES 0: X: 1 Y: 1 Z: 1\r\n"
        "NAMED: \"A\"\r\n"
        "Vertex\t0: X: 1 Y: 1 Z: 1\r\n"     // a tab is part of the word
        "   vErTeX 0:  X: 2  Y: 2  Z: 2\r\n"  // blanks before the keyword are skipped
        "V\r\n"
        "F\x85" "ce 0:  A:0 B:0 C:0\r\n");    // 'Fàce' folds to 'FACE'
    ASSERT_EQ(VertexCount, 1);
    ExpectVertex(1, 0.2f, 0.2f, 0.2f);
    ASSERT_EQ(FaceCount, 1);
    ExpectFace(1, 1, 1, 1);
}

TEST_F(AsciiMesh, FacesCountFromTheObjectsFirstVertex) {
    for (int i = 0; i < 8; ++i) AddVertex(1, 1, 1);
    LoadBytesForTest("Named object: \"Cube\"\r\n" + Vertices(4) +
                         "Face 0:  A:0 B:2 C:3\r\n"
                         "FACE 1:  A: 0 B: 2 C: 3\r\n",  // blanks after the labels: no numbers, vertex 1
                     0.1f, 7);
    ASSERT_EQ(FaceCount, 2);
    ExpectFace(1, 9, 11, 12, 7);
    ExpectFace(2, 9, 9, 9, 7);
    EXPECT_EQ(ObjectBase, 0);
}

TEST_F(AsciiMesh, FacesBeforeAnyObjectLineCountFromTheStartOfTheCall) {
    LoadBytesForTest(Vertices(4) + "Face 0:  A:0 B:2 C:3\r\n");
    ASSERT_EQ(FaceCount, 1);
    ExpectFace(1, 1, 3, 4);
}

TEST_F(AsciiMesh, StoreContentsBeforeTheCallStayInFront) {
    for (int i = 0; i < 5; ++i) AddVertex(9, 9, 9);
    AddFace(1, 2, 3, 4);
    LoadBytesForTest(Vertices(3) + "Face 0:  A:0 B:1 C:2\r\n");
    ASSERT_EQ(VertexCount, 8);
    ExpectVertex(5, 9, 9, 9);
    ExpectVertex(6, 0.1f, 0.1f, 0.1f);
    ASSERT_EQ(FaceCount, 2);
    ExpectFace(1, 1, 2, 3, 4);
    ExpectFace(2, 6, 7, 8);  // counted from the first vertex of the call
}

TEST_F(AsciiMesh, FaceVertexNumbers) {
    // An object of three vertices; which faces may it keep?
    const struct {
        const char* corners;
        bool kept;
        int a;  // first corner as stored, when kept
    } cases[] = {
        {"A:0 B:1 C:2", true, 4},    {"A:2 B:1 C:0", true, 6},     {"A:3 B:1 C:0", false, 0},
        {"A:-1 B:1 C:0", false, 0},  {"A:-2 B:1 C:0", false, 0},   {"A:40000 B:1 C:0", false, 0},
        {"A:$FFFF B:1 C:0", false, 0}, {"A:$2 B:1 C:0", true, 6},  {"A: B:1 C:0", true, 4},
        {"A:X B:1 C:0", true, 4},    {"A:32767 B:1 C:0", false, 0}, {"A:-32768 B:1 C:0", false, 0},
        {"A:65536 B:1 C:0", true, 4},  // ParseInt keeps the low 16 bits: 0
        {"A:0 B:1 C:99999", false, 0}, {"A:0 B:1", true, 4},       // a missing word: no number, vertex 1
        {"A:0 B:1 C:2 AB:1 BC:1 CA:0", true, 4},
    };
    for (const auto& c : cases) {
        ResetEngineForTest();
        for (int i = 0; i < 3; ++i) AddVertex(5, 5, 5);
        LoadBytesForTest("Named object: \"T\"\r\n" + Vertices(3) + "Face 0:    " + c.corners + "\r\n");
        ASSERT_EQ(FaceCount, c.kept ? 1 : 0) << c.corners;
        if (c.kept) {
            EXPECT_EQ(int{FaceTable[0].a}, c.a) << c.corners;
        }
        EXPECT_TRUE(StoreIsSound()) << c.corners;
    }
}

TEST_F(AsciiMesh, FaceBeforeItsObjectsVerticesIsDropped) {
    // Deliberate: its vertices do not exist yet when the line is read.
    LoadBytesForTest(Vertices(3) + "Named object: \"B\"\r\nFace 0:  A:0 B:1 C:2\r\n" + Vertices(3) +
                     "Face 1:  A:0 B:1 C:2\r\n");
    ASSERT_EQ(FaceCount, 1);
    ExpectFace(1, 4, 5, 6);
}

TEST_F(AsciiMesh, ObjectLines) {
    const struct {
        std::string line;
        std::string shown;
    } cases[] = {
        {"NAMED : CUBE", "CUBE (8)"},
        {"NAMED OBJECT:X", " (8)"},  // FirstWord of one character is empty
        {"NAMED", "NAMED (8)"},      // no ':': the name is taken from the start of the line
        {"Named object: \"Object02\"", "\"OBJECT02\" (8)"},
        {"named a:b:c", "B:C (8)"},  // after the first ':'
        {"Named object: \"" + std::string(40, 'n') + "\"", "\"" + std::string(23, 'N') + " (8)"},
    };
    for (const auto& c : cases) {
        ResetEngineForTest();
        for (int i = 0; i < 8; ++i) AddVertex(1, 1, 1);
        const LoadOutput out = LoadBytesForTest(c.line + "\r\n");
        EXPECT_NE(out.body.find("\r" + c.shown + "\n"), std::string::npos) << c.line << ": " << out.body;
        EXPECT_EQ(ObjectBase, 0);
    }
}

TEST_F(AsciiMesh, ObjectsInSequence) {
    const LoadOutput out =
        LoadBytesForTest("Named object: \"A\"\r\n" + Vertices(3) + "Face 0:  A:0 B:1 C:2\r\n" +
                         "Named object: \"Light01\"\r\nDirect light\r\nPosition:  X:1 Y:2 Z:3\r\n" +
                         "Named object: \"B\"\r\n" + Vertices(4) + "Face 0:  A:3 B:1 C:2\r\n");
    ASSERT_EQ(VertexCount, 7);
    ASSERT_EQ(FaceCount, 2);
    ExpectFace(1, 1, 2, 3);
    ExpectFace(2, 7, 5, 6);
    const size_t a = out.body.find("\r\"A\" (0)\n");
    const size_t light = out.body.find("\r\"LIGHT01\" (3)\n");
    const size_t b = out.body.find("\r\"B\" (3)\n");
    ASSERT_NE(a, std::string::npos) << out.body;
    ASSERT_NE(light, std::string::npos) << out.body;
    ASSERT_NE(b, std::string::npos) << out.body;
    EXPECT_LT(a, light);
    EXPECT_LT(light, b);
    EXPECT_EQ(out.body.substr(out.body.size() - 8), "\rReady.\n");
    EXPECT_EQ(ObjectBase, 0);
}

TEST_F(AsciiMesh, PercentageAfterEveryLineThatLeavesAMultipleOfTen) {
    // 16 bytes: factor 100 / 16 = 6.25. Counts 10, 10 (the empty line), 12.
    EXPECT_EQ(LoadBytesForTest("ABCDEFGHIJ\r\n\r\nXY").body, "\r37.5 %\r37.5 %\rReady.\n");
    // 100 bytes of ten lines of eight characters: counts 40 and 80 are multiples of ten.
    std::string lines;
    for (int i = 0; i < 10; ++i) lines += "abcdefgh\r\n";
    EXPECT_EQ(LoadBytesForTest(lines).body, "\r60.0 %\r20.0 %\rReady.\n");
    // 200 bytes: a line of 190 characters and four empty lines, each shown in a field of four.
    EXPECT_EQ(LoadBytesForTest(std::string(190, 'p') + "\r\n\r\n\r\n\r\n\r\n").body,
              "\r 5.0 %\r 5.0 %\r 5.0 %\r 5.0 %\r 5.0 %\rReady.\n");
}

TEST_F(AsciiMesh, ObjectLineThenPercentage) {
    // 'NAMED : CUBE' is 12 characters; with the line end 14 bytes. Count 12: no percentage; then 'XXXXXXXX'
    // brings it to 20: 100 - 20 * (100 / 24).
    const LoadOutput out = LoadBytesForTest("NAMED : CUBE\r\nXXXXXXXX\r\n");
    EXPECT_EQ(out.body, "\rCUBE (0)\n\r16.7 %\rReady.\n");
}

}  // namespace
