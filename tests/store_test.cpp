// The mesh store and the geometry operations.
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/geometry.h"
#include "mesh/store.h"
#include "system/heap.h"
#include "tests/support/engine_reset.h"

namespace {

// Checks the mesh store and the geometry built on it through the engine's global tables and
// counters: defaults, numbering, full tables, boxes, centring and failed allocations. Tests on
// this fixture start from ResetEngineForTest, so their first vertex and first face have number 1,
// while the tables stay allocated from one test to the next. The two tests without the fixture
// handle the tables themselves, and the last one changes the capacity and has to put it back.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }
};

// Vertices and faces are numbered from 1 but the tables are indexed from 0, so number 1 is entry
// 0. Passing 0, which AddVertex returns for a full table, would read before the table.
Face FaceAt(int n) { return FaceTable[n - 1]; }
Vertex VertexAt(int n) { return VertexTable[n - 1]; }

TEST_F(StoreTest, DefaultsAreTheEngineStartValues) {
    ScreenCenterX = 1;
    LightMarkerVertexA = 5;
    EyeStep = 9;
    EngineDefaults();
    EXPECT_EQ(ScreenCenterX, 160);
    EXPECT_EQ(ScreenCenterY, 100);
    EXPECT_EQ(VertexCount, 0);
    EXPECT_EQ(FaceCount, 0);
    EXPECT_EQ(ObjectBase, 0);
    EXPECT_EQ(ShadeDivisor, 1.0f);
    EXPECT_EQ(LightMarkerVertexA, -1);
    EXPECT_EQ(LightMarkerFace, -1);
    EXPECT_EQ(LightMarkerColour, 255);
    EXPECT_EQ(ShadeOffset, 0);
    EXPECT_EQ(LightMarkerLength, 50.0f);
    EXPECT_EQ(ViewOffsetX, 0.0f);
    EXPECT_EQ(EyeStep, 9);  // each program's own defaults set it (VariantDefaults)
}

TEST_F(StoreTest, AddVertexReplacesExactZeros) {
    EXPECT_EQ(AddVertex(0, 0, 0), 1);
    // -0.0f compares equal to zero, so it is replaced as well, while the 5 beside it stays as
    // given.
    EXPECT_EQ(AddVertex(-0.0f, 5, 0), 2);
    EXPECT_EQ(VertexAt(1).x, 0.0001f);
    EXPECT_EQ(VertexAt(1).y, 0.0001f);
    EXPECT_EQ(VertexAt(1).z, 0.0001f);
    EXPECT_EQ(VertexAt(2).x, 0.0001f);
    EXPECT_EQ(VertexAt(2).y, 5.0f);
    EXPECT_EQ(VertexAt(2).z, 0.0001f);
}

TEST_F(StoreTest, FullTablesStoreNothing) {
    for (int i = 1; i <= MaxItems; ++i) ASSERT_EQ(AddVertex(static_cast<float>(i), 1, 1), i);
    EXPECT_EQ(AddVertex(7, 7, 7), 0);
    EXPECT_EQ(VertexCount, MaxItems);
    // Each x was set to the vertex's own number, so this shows that the refused (7, 7, 7) did not
    // overwrite the last entry; it also pins MaxItems at 3200.
    EXPECT_EQ(VertexAt(MaxItems).x, 3200.0f);
    for (int i = 1; i <= MaxItems; ++i) AddFace(1, 2, 3, 9);
    AddFace(4, 5, 6, 1);
    EXPECT_EQ(FaceCount, MaxItems);
    EXPECT_EQ(FaceAt(MaxItems).a, 1);
}

TEST_F(StoreTest, AddQuadSplitsAndRespectsEachSlot) {
    AddQuad(1, 2, 3, 4, 5);
    ASSERT_EQ(FaceCount, 2);
    EXPECT_EQ(FaceAt(1).a, 1);
    EXPECT_EQ(FaceAt(1).b, 2);
    EXPECT_EQ(FaceAt(1).c, 3);
    EXPECT_EQ(FaceAt(2).a, 1);
    EXPECT_EQ(FaceAt(2).b, 3);
    EXPECT_EQ(FaceAt(2).c, 4);
    EXPECT_EQ(FaceAt(2).colour, 5);
    while (FaceCount < MaxItems - 1) AddFace(1, 1, 1, 0);
    AddQuad(7, 8, 9, 10, 1);  // one slot left: only (a, b, c)
    EXPECT_EQ(FaceCount, MaxItems);
    EXPECT_EQ(FaceAt(MaxItems).a, 7);
    EXPECT_EQ(FaceAt(MaxItems).c, 9);
    AddQuad(11, 12, 13, 14, 1);
    EXPECT_EQ(FaceAt(MaxItems).a, 7);
}

TEST_F(StoreTest, ObjectBaseShiftsFaceNumbers) {
    for (int i = 0; i < 10; ++i) AddVertex(1, 1, 1);
    // The base becomes the ten vertices already stored, so corner 1 is written as 10 + 1 = 11. The
    // shift is applied when a face is added: EndObjects leaves that face alone, and the next one
    // is stored unshifted.
    BeginObject();
    AddFace(1, 2, 3, 7);
    EndObjects();
    AddFace(1, 2, 3, 7);
    EXPECT_EQ(FaceAt(1).a, 11);
    EXPECT_EQ(FaceAt(1).b, 12);
    EXPECT_EQ(FaceAt(1).c, 13);
    EXPECT_EQ(FaceAt(1).colour, 7);
    EXPECT_EQ(FaceAt(2).a, 1);
    EXPECT_EQ(FaceAt(2).c, 3);
}

TEST_F(StoreTest, ClearMeshEmptiesTheStore) {
    AddVertex(1, 2, 3);
    AddFace(1, 1, 1, 0);
    ClearMesh();
    EXPECT_EQ(VertexCount, 0);
    EXPECT_EQ(FaceCount, 0);
}

struct Vec {
    long double x, y, z;
};

TEST_F(StoreTest, BoxCornersAndFacesInEveryCornerOrder) {
    // Two triangles for each side, in the order low z, high z, low y, high x, high y, low x. The
    // winding matters as much as the corners, since the normals checked below depend on it.
    const int expected[12][3] = {{4, 3, 2}, {4, 2, 1}, {5, 6, 7}, {5, 7, 8}, {1, 2, 6}, {1, 6, 5},
                                 {2, 3, 7}, {2, 7, 6}, {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}};
    const float corners[8][3] = {{1, 2, 3}, {4, 2, 3}, {4, 5, 3}, {1, 5, 3},
                                 {1, 2, 6}, {4, 2, 6}, {4, 5, 6}, {1, 5, 6}};
    // Bit 0 swaps the two x values, bit 1 the y values and bit 2 the z values. Order 5, for
    // example, passes (4, 2, 6) and (1, 5, 3), and must still give the same table.
    for (int order = 0; order < 8; ++order) {
        ResetEngineForTest();
        // A leftover base: the expected corners 1 to 8 come out only if the box does not add this
        // 17 to them.
        ObjectBase = 17;
        const float x1 = (order & 1) ? 4 : 1, x2 = (order & 1) ? 1 : 4;
        const float y1 = (order & 2) ? 5 : 2, y2 = (order & 2) ? 2 : 5;
        const float z1 = (order & 4) ? 6 : 3, z2 = (order & 4) ? 3 : 6;
        AddBox(x1, y1, z1, x2, y2, z2, 42);
        ASSERT_EQ(VertexCount, 8);
        ASSERT_EQ(FaceCount, 12);
        EXPECT_EQ(ObjectBase, 0);
        for (int v = 0; v < 8; ++v) {
            EXPECT_EQ(VertexAt(v + 1).x, corners[v][0]) << order;
            EXPECT_EQ(VertexAt(v + 1).y, corners[v][1]) << order;
            EXPECT_EQ(VertexAt(v + 1).z, corners[v][2]) << order;
        }
        for (int f = 0; f < 12; ++f) {
            EXPECT_EQ(FaceAt(f + 1).a, expected[f][0]);
            EXPECT_EQ(FaceAt(f + 1).b, expected[f][1]);
            EXPECT_EQ(FaceAt(f + 1).c, expected[f][2]);
            EXPECT_EQ(FaceAt(f + 1).colour, 42);
        }
    }
    // Every normal (b - a) x (c - a) points away from the box centre.
    const Vec centre{2.5L, 3.5L, 4.5L};
    // This uses the box left by the last pass of the loop. Face 1 is (4, 3, 2): its edges (3, 0,
    // 0) and (3, -3, 0) give the normal (0, 0, -9), the way out of the centre is (0.5, 0.5, -1.5),
    // and the product is 13.5.
    for (int f = 1; f <= 12; ++f) {
        const Vertex a = VertexAt(FaceAt(f).a), b = VertexAt(FaceAt(f).b), c = VertexAt(FaceAt(f).c);
        const Vec e1{b.x - a.x + 0.0L, b.y - a.y + 0.0L, b.z - a.z + 0.0L};
        const Vec e2{c.x - a.x + 0.0L, c.y - a.y + 0.0L, c.z - a.z + 0.0L};
        const Vec n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const Vec out{(a.x + b.x + c.x) / 3.0L - centre.x, (a.y + b.y + c.y) / 3.0L - centre.y,
                      (a.z + b.z + c.z) / 3.0L - centre.z};
        EXPECT_GT(n.x * out.x + n.y * out.y + n.z * out.z, 0) << "face " << f;
    }
}

TEST_F(StoreTest, BoxNearCapacityNeverNamesMissingCorners) {
    while (VertexCount < MaxItems - 5) AddVertex(1, 1, 1);
    // Five free entries cannot hold eight corners, so the box must store nothing at all rather
    // than faces that name absent vertices.
    AddBox(0, 0, 0, 1, 1, 1, 3);
    EXPECT_EQ(VertexCount, MaxItems - 5);
    EXPECT_EQ(FaceCount, 0);
    ResetEngineForTest();
    while (VertexCount < MaxItems - 8) AddVertex(1, 1, 1);
    while (FaceCount < MaxItems - 5) AddFace(1, 1, 1, 0);
    AddBox(0, 0, 0, 1, 1, 1, 3);  // all corners fit, only five faces
    EXPECT_EQ(VertexCount, MaxItems);
    EXPECT_EQ(FaceCount, MaxItems);
    // These are the five faces the box did store. Their first corners must lie among its own eight
    // vertices, numbers 3193 to 3200.
    for (int f = MaxItems - 4; f <= MaxItems; ++f) {
        EXPECT_GT(FaceAt(f).a, MaxItems - 8);
        EXPECT_LE(FaceAt(f).a, MaxItems);
    }
}

TEST_F(StoreTest, GravityCenterAndTranslate) {
    float x, y, z;
    GravityCenter(x, y, z);  // empty store: the origin
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
    AddVertex(3, -4, 5);
    GravityCenter(x, y, z);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, -4.0f);
    EXPECT_EQ(z, 5.0f);
    ResetEngineForTest();
    AddBox(-20, -20, -10, -15, -15, 10, 1);
    GravityCenter(x, y, z);
    EXPECT_FLOAT_EQ(x, -17.5f);
    EXPECT_FLOAT_EQ(y, -17.5f);
    EXPECT_NEAR(z, 0.0f, 1e-4);
    const Vertex before = VertexAt(3);
    // The offset is subtracted, so -1 raises y by 1. That is why passing the gravity centre itself
    // moves a mesh onto the origin.
    TranslateMesh(0, -1, 0);
    EXPECT_EQ(VertexAt(3).x, before.x);
    EXPECT_EQ(VertexAt(3).y, before.y + 1);
    EXPECT_EQ(VertexAt(3).z, before.z);
}

TEST_F(StoreTest, GravitySumsRoundToSingleAtEveryStep) {
    // 2^24 + 1 + 1: a single cannot hold 2^24 + 1, so each addition of 1 is lost.
    AddVertex(16777216.0f, 1, 1);
    AddVertex(1, 1, 1);
    AddVertex(1, 1, 1);
    float x, y, z;
    GravityCenter(x, y, z);
    // Sums kept in a wider type would reach 16777218 and give 5592406; rounding at each step gives
    // 5592405.5. The large value has to be added first for the ones to be lost.
    EXPECT_EQ(x, static_cast<float>(16777216.0L / 3));
}

TEST(StoreAllocation, EachTableFailureNamesItsTable) {
    for (int table = 1; table <= 5; ++table) {
        const std::string message = "VELARO : memory allocation error in velaroINIT \\(" +
                                    std::to_string(table) + "a\\)";
        // The statement runs in a child process, so the freed tables and the exit do not reach the
        // other tests. The expected text is a regular expression: the group around the bar makes
        // {12} repeat the whole multi-byte character, not just its last byte.
        EXPECT_EXIT(
            {
                FreeTables();
                HeapFailAfter(table - 1);
                velaroINIT();
            },
            ::testing::ExitedWithCode(1), "FATAL ERROR:\n(═){12}\n" + message);
    }
}

}  // namespace

namespace {

// Tables of the largest capacity hold vertex and face numbers past 32767, up to 65535.
TEST(StoreCapacity, LargerTablesHoldNumbersPastSixteenBitsSigned) {
    FreeTables();
    TableCapacity = MostItems;
    velaroINIT();
    EngineDefaults();
    ClearMesh();
    // Stops at MostItems - 2, which leaves two free entries for the checks at the very end of the
    // range.
    for (int i = 1; i < MostItems - 1; ++i) ASSERT_EQ(AddVertex(1, 2, static_cast<float>(i)), i);
    for (int i = 1; i < MostItems - 1; ++i) AddFace(static_cast<uint16_t>(i), 1, 2, 3);
    EXPECT_EQ(VertexCount, MostItems - 2);
    EXPECT_EQ(FaceCount, MostItems - 2);
    EXPECT_EQ(FaceTable[MostItems - 3].a, MostItems - 2);
    EXPECT_EQ(AddVertex(1, 1, 1), MostItems - 1);
    EXPECT_EQ(AddVertex(1, 1, 1), MostItems);
    EXPECT_EQ(AddVertex(1, 1, 1), 0) << "full";
    AddFace(1, 2, 3, 4);
    AddFace(1, 2, 3, 4);
    EXPECT_EQ(FaceCount, MostItems);
    FreeTables();
    // ResetEngineForTest allocates only when there are no tables, so without this the large ones
    // would stay in use for later tests.
    TableCapacity = MaxItems;
    velaroINIT();
    EngineDefaults();
}

}  // namespace
