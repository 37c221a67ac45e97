// Tests of LoadAsciiMesh on well-formed input: line forms, numbering, object lines, progress.
#include "meshio/ascii_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/store.h"
#include "meshio/text.h"
#include "tests/mesh_file_support.h"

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
        const Face& f = FaceTable[n - 1];
        EXPECT_EQ(f.a, a) << "face " << n;
        EXPECT_EQ(f.b, b) << "face " << n;
        EXPECT_EQ(f.c, c) << "face " << n;
        EXPECT_EQ(f.colour, colour) << "face " << n;
    }
    // n vertex lines (1, 1, 1).
    static std::string Vertices(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "Vertex " + std::to_string(i) + ":  X: 1  Y: 1  Z: 1\r\n";
        return text;
    }
};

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

TEST_F(AsciiMesh, LabelsJoinedToTheirNumbers) {
    LoadBytesForTest(
        "Vertex 0:  X:-1.013187     Y:-0.999930     Z:-0.000001\r\n"
        "VERTEX 1: X:1 Y: 2 Z:3\r\n"        // both forms on one line
        "VERTEX 2: X:: 5 Y:7 Z:8\r\n"       // 'X::' is a joined label with the malformed number ':'
        "VERTEX 3: 4 5 6 7 8 9\r\n"         // no labels: every other word is a number
        "VERTEX 4: A1 2 B3 4 C5 6\r\n",     // second character not ':': the word after it
        1.0f);
    ASSERT_EQ(VertexCount, 5);
    ExpectVertex(1, -1.013187f, -0.99993f, -0.000001f);
    ExpectVertex(2, 1.0f, 2.0f, 3.0f);
    ExpectVertex(3, 0.0001f, 5.0f, 7.0f);  // then Y:7 gives y = 5's follower... see below
}

TEST_F(AsciiMesh, WordsAfterANonLabelWord) {
    LoadBytesForTest("VERTEX 3: 4 5 6 7 8 9\r\nVERTEX 4: A1 2 B3 4 C5 6\r\n", 1.0f);
    ASSERT_EQ(VertexCount, 2);
    ExpectVertex(1, 5.0f, 7.0f, 9.0f);
    ExpectVertex(2, 2.0f, 4.0f, 6.0f);
}

}  // namespace
