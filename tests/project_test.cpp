// The view transform: perspective factors, screen points around the given centre, the face order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "mesh/store.h"
#include "machine/numeric.h"
#include "tests/support/box_scene.h"
#include "tests/support/engine_reset.h"
#include "tests/support/reference_render.h"
#include "view/depth_sort.h"
#include "view/project.h"

namespace {

constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();

class Projection : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }

    // Vertices written straight into the table, so that exact zeros stay zeros.
    static void StoreVertices(const std::vector<Vertex>& vertices) {
        VertexCount = static_cast<int16_t>(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) VertexTable[i] = vertices[i];
    }
    static void StoreFaces(const std::vector<Face>& faces) {
        FaceCount = static_cast<int16_t>(faces.size());
        for (size_t i = 0; i < faces.size(); ++i) FaceTable[i] = faces[i];
    }
    static std::vector<uint16_t> Order() { return std::vector<uint16_t>(FaceOrder, FaceOrder + FaceCount); }
};

TEST_F(Projection, WorkedPoints) {
    StoreVertices({{0, 10, 0}, {0, -10, 0}, {0, 0, 10}, {10, 0, 0}});
    ProjectMesh(0, 0, 60, 179, ScreenCenterX, ScreenCenterY);
    EXPECT_EQ(static_cast<float>(179.0L / 60), PerspectiveTable[0]);
    EXPECT_FLOAT_EQ(2.983333f, PerspectiveTable[0]);
    EXPECT_FLOAT_EQ(3.58f, PerspectiveTable[3]);
    const int32_t want[4][2] = {{189, 100}, {131, 100}, {160, 129}, {160, 100}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(want[v][0], ScreenTable[v].x) << v;
        EXPECT_EQ(want[v][1], ScreenTable[v].y) << v;
    }
}

TEST_F(Projection, ViewOffsetsEnterWhereTheyBelong) {
    StoreVertices({{0, 10, 0}});
    ViewOffsetX = 2;  // H = 12: 35.8 pixels
    ProjectMesh(0, 0, 60, 179, ScreenCenterX, ScreenCenterY);
    EXPECT_EQ(195, ScreenTable[0].x);
    ViewOffsetX = 0;
    ViewOffsetY = 3;  // W = 3: 8.95 pixels
    ProjectMesh(0, 0, 60, 179, ScreenCenterX, ScreenCenterY);
    EXPECT_EQ(189, ScreenTable[0].x);
    EXPECT_EQ(108, ScreenTable[0].y);
    ViewOffsetY = 0;
    ViewOffsetZ = 10;  // D = 70: P = 2.557
    ProjectMesh(0, 0, 60, 179, ScreenCenterX, ScreenCenterY);
    EXPECT_EQ(static_cast<float>(179.0L / 70), PerspectiveTable[0]);
    EXPECT_EQ(185, ScreenTable[0].x);
}

TEST_F(Projection, AnglesAreNotReduced) {
    // The degree factor 0.017454 is a little larger than pi / 180, so full and quarter turns are not
    // exact, and they grow with the angle. Vertex 1 shows the cosine, vertex 2 the sine of the azimuth.
    StoreVertices({{1000, 0, 0}, {0, 1000, 0}});
    struct Case {
        float azimuth;
        int vertex;
        float low, high;
    } cases[] = {
        {90, 0, 2.9801f, 2.9803f},    // cos = -0.0000637: D = 60.0637 instead of 60
        {360, 1, 2.9958f, 2.9963f},   // sin = 0.000255: D = 59.745
        {720, 1, 3.0085f, 3.0092f},   // sin = 0.000509: D = 59.491
        {-360, 1, 2.9704f, 2.9709f},  // sin = -0.000255: D = 60.255
    };
    for (const Case& c : cases) {
        ProjectMesh(c.azimuth, 0, 60, 179, ScreenCenterX, ScreenCenterY);
        const float p = PerspectiveTable[c.vertex];
        EXPECT_GT(p, c.low) << c.azimuth;
        EXPECT_LT(p, c.high) << c.azimuth;
    }
}

TEST_F(Projection, AgreesWithTheFormulasAsWritten) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-40, 40), angle(-400, 400);
    // Enough points that some products fall within a rounding step of a whole pixel, where a value
    // kept unrounded (a coefficient, a product, the factor) would truncate to the neighbouring pixel.
    std::vector<Vertex> vertices;
    for (int i = 0; i < MaxItems; ++i) vertices.push_back({coordinate(random), coordinate(random), coordinate(random)});
    StoreVertices(vertices);
    int singleFactorDiffers = 0;
    for (int view = 0; view < 200; ++view) {
        // Whole degrees as the view loop makes them (twice a mouse position), then arbitrary angles.
        const float azimuth = view < 100 ? static_cast<float>(2 * (random() % 320)) : angle(random);
        const float elevation = view < 100 ? static_cast<float>(2 * (random() % 200)) : angle(random);
        const float distance = view % 7 == 0 ? 20.0f : 60.0f + view;
        const float focal = 179.0f + static_cast<float>(view % 5) * 37;
        ScreenCenterX = static_cast<int16_t>(150 + view);
        ProjectMesh(azimuth, elevation, distance, focal, ScreenCenterX, ScreenCenterY);
        for (int v = 0; v < VertexCount; ++v) {
            const ReferencePoint want =
                ReferenceProject(vertices[v], azimuth, elevation, distance, focal, ScreenCenterX, 100, 0.017454L);
            ASSERT_EQ(want.p, PerspectiveTable[v]) << view << " " << v;
            ASSERT_EQ(want.x, ScreenTable[v].x) << view << " " << v;
            ASSERT_EQ(want.y, ScreenTable[v].y) << view << " " << v;
            const ReferencePoint single = ReferenceProject(vertices[v], azimuth, elevation, distance, focal,
                                                           ScreenCenterX, 100, 0.017454f);
            singleFactorDiffers += single.x != want.x || single.y != want.y || single.p != want.p;
        }
    }
    // The cases are sharp enough to tell a degree factor taken as a single from the true one.
    EXPECT_GT(singleFactorDiffers, 0);
}

// Both forms of the vertex loop (the portable one and, where the processor has SSE3, the one that
// truncates with FISTTP) against the formulas, with ordinary views and with points that leave the
// 32-bit range, lie in the eye plane or come out not a number; and ProjectMeshOnto into tables of
// its own gives what ProjectMesh leaves in the engine's.
TEST_F(Projection, EachVertexLoopAgreesWithTheFormulas) {
    std::mt19937 random(4321);
    std::uniform_real_distribution<float> coordinate(-40, 40), angle(-400, 400), huge(-3e9f, 3e9f);
    std::vector<Vertex> vertices;
    for (int i = 0; i < MaxItems; ++i) {
        if (i % 97 == 0) vertices.push_back({60, coordinate(random), coordinate(random)});  // eye plane at x = 60
        else if (i % 31 == 0) vertices.push_back({coordinate(random), huge(random), huge(random)});
        else vertices.push_back({coordinate(random), coordinate(random), coordinate(random)});
    }
    StoreVertices(vertices);
    std::vector<Face> faces;
    for (int f = 0; f < MaxItems; ++f)
        faces.push_back({static_cast<uint16_t>(1 + random() % MaxItems), static_cast<uint16_t>(1 + random() % MaxItems),
                         static_cast<uint16_t>(1 + random() % MaxItems), 1});
    StoreFaces(faces);
    const ProjectionLoop before = CurrentProjectionLoop();
    static const ProjectionTables own = NewProjectionTables(MaxItems);  // kept, as a thread keeps its own
    int loops = 0;
    for (const ProjectionLoop loop : {ProjectionLoop::Portable, ProjectionLoop::Truncating}) {
        if (!ProjectionLoopAvailable(loop)) continue;
        ++loops;
        UseProjectionLoop(loop);
        ASSERT_EQ(loop, CurrentProjectionLoop());
        int outOfRange = 0;
        for (int view = 0; view < 60; ++view) {
            const float azimuth = view == 0 ? 0.0f : angle(random);
            const float elevation = view == 0 ? 0.0f : angle(random);
            const float distance = 60.0f + (view == 0 ? 0 : view % 9);
            const float focal = view % 11 == 5 ? 0.0f : 179.0f + static_cast<float>(view % 5) * 37;
            ViewOffsetX = static_cast<float>(view % 3);
            ProjectMesh(azimuth, elevation, distance, focal, ScreenCenterX, ScreenCenterY);
            ProjectMeshOnto(own, azimuth, elevation, distance, focal, ScreenCenterX, ScreenCenterY);
            for (int v = 0; v < VertexCount; ++v) {
                const ReferencePoint want =
                    ReferenceProject(vertices[v], azimuth, elevation, distance, focal, ScreenCenterX, ScreenCenterY);
                // The same bits: a factor that is not a number compares unequal to itself.
                ASSERT_EQ(0, std::memcmp(&want.p, &PerspectiveTable[v], sizeof(float))) << view << " " << v;
                ASSERT_EQ(want.x, ScreenTable[v].x) << view << " " << v;
                ASSERT_EQ(want.y, ScreenTable[v].y) << view << " " << v;
                ASSERT_EQ(0, std::memcmp(&PerspectiveTable[v], &own.perspective[v], sizeof(float)));
                ASSERT_EQ(ScreenTable[v].x, own.screen[v].x);
                ASSERT_EQ(ScreenTable[v].y, own.screen[v].y);
                outOfRange += want.x == WrapAdd(ScreenCenterX, Min32);
            }
            ASSERT_EQ(0, std::memcmp(FaceOrder, own.order, sizeof(uint16_t) * FaceCount)) << view;
        }
        EXPECT_GT(outOfRange, 0);  // the cases reach the integer indefinite
    }
    UseProjectionLoop(before);
    EXPECT_GE(loops, 1);
#if (defined(__x86_64__) || defined(__i386__)) && !defined(VELARO_SCALAR)
    EXPECT_TRUE(ProjectionLoopAvailable(ProjectionLoop::Truncating) == static_cast<bool>(__builtin_cpu_supports("sse3")));
#endif
}

TEST_F(Projection, FacesAreOrderedFarthestFirst) {
    // Two faces at x = -10 (depth 70) and x = 10 (depth 50); the nearer one is drawn last.
    StoreVertices({{10, 1, 1}, {10, 2, 1}, {10, 1, 2}, {-10, 1, 1}, {-10, 2, 1}, {-10, 1, 2}});
    StoreFaces({{1, 2, 3, 0}, {4, 5, 6, 0}});
    ProjectMesh(0, 0, 60, 179, ScreenCenterX, ScreenCenterY);
    EXPECT_EQ((std::vector<uint16_t>{2, 1}), Order());
    EXPECT_LT(FaceDepth[0], FaceDepth[1]);
    EXPECT_EQ(static_cast<float>(3 * static_cast<long double>(PerspectiveTable[0])), FaceDepth[1]);
}

TEST_F(Projection, BoxSceneOrderIsByTheSumOfFactors) {
    BuildBoxSceneForTest(127);
    ProjectMesh(1, 6, 60, 179, ScreenCenterX, ScreenCenterY);
    std::vector<bool> seen(FaceCount + 1, false);
    for (int k = 0; k < FaceCount; ++k) {
        const int f = FaceOrder[k];
        ASSERT_TRUE(f >= 1 && f <= FaceCount && !seen[f]);
        seen[f] = true;
        const Face& face = FaceTable[f - 1];
        const float key = static_cast<float>(static_cast<long double>(PerspectiveTable[face.a - 1]) +
                                             PerspectiveTable[face.b - 1] + PerspectiveTable[face.c - 1]);
        EXPECT_EQ(key, FaceDepth[k]) << k;
        if (k > 0) {
            EXPECT_LE(FaceDepth[k - 1], FaceDepth[k]) << k;
        }
    }
}

TEST_F(Projection, CentreMovesOnlyTheScreenPoints) {
    BuildBoxSceneForTest(127);
    ProjectMesh(1, 6, 60, 179, 160, 100);
    const std::vector<ScreenPoint> points(ScreenTable, ScreenTable + VertexCount);
    const std::vector<float> factors(PerspectiveTable, PerspectiveTable + VertexCount);
    const std::vector<uint16_t> order = Order();
    // The centre is the one given, whatever ScreenCenterX and ScreenCenterY hold.
    ScreenCenterX = 7;
    ScreenCenterY = -9;
    ProjectMesh(1, 6, 60, 179, 155, 100);
    for (int v = 0; v < VertexCount; ++v) {
        EXPECT_EQ(points[v].x - 5, ScreenTable[v].x);
        EXPECT_EQ(points[v].y, ScreenTable[v].y);
        EXPECT_EQ(factors[v], PerspectiveTable[v]);
    }
    EXPECT_EQ(order, Order());
    ProjectMesh(1, 6, 60, 179, 160, 130);
    for (int v = 0; v < VertexCount; ++v) {
        EXPECT_EQ(points[v].x, ScreenTable[v].x);
        EXPECT_EQ(points[v].y + 30, ScreenTable[v].y);
    }
    EXPECT_EQ(order, Order());
}

TEST_F(Projection, ZeroFocalLengthPutsEveryVertexOnTheCentre) {
    BuildBoxSceneForTest(127);
    ProjectMesh(1, 6, 60, 0, ScreenCenterX, ScreenCenterY);
    for (int v = 0; v < VertexCount; ++v) {
        EXPECT_EQ(0.0f, PerspectiveTable[v]);
        EXPECT_EQ(160, ScreenTable[v].x);
        EXPECT_EQ(100, ScreenTable[v].y);
    }
    // All keys equal: the order is what the exchanges of the sort leave, and every face is in it once.
    std::vector<int> count(FaceCount + 1, 0);
    for (int k = 0; k < FaceCount; ++k) ++count[FaceOrder[k]];
    for (int f = 1; f <= FaceCount; ++f) EXPECT_EQ(1, count[f]);
}

TEST_F(Projection, VertexInTheEyePlaneDoesNotBreakTheView) {
    // D = -x + 60 is exactly 0 for x = 60: the factor is infinite, the products are infinite or not a
    // number, and both truncate to INT32_MIN before the centre is added (wrapping).
    StoreVertices({{60, 1, 0}, {60, 0, 0}, {0, 5, 5}});
    StoreFaces({{1, 2, 3, 0}, {3, 3, 3, 0}});
    ProjectMesh(0, 0, 60, 179, ScreenCenterX, ScreenCenterY);
    EXPECT_TRUE(std::isinf(PerspectiveTable[0]));
    EXPECT_EQ(WrapAdd(160, Min32), ScreenTable[0].x);
    EXPECT_EQ(WrapAdd(100, Min32), ScreenTable[0].y);  // 0 x infinity: not a number
    EXPECT_EQ(WrapAdd(160, Min32), ScreenTable[1].x);
    EXPECT_EQ(174, ScreenTable[2].x);
    ProjectMesh(0, 0, 60, 0, ScreenCenterX, ScreenCenterY);  // 0 / 0
    EXPECT_TRUE(std::isnan(PerspectiveTable[0]));
    EXPECT_EQ(WrapAdd(160, Min32), ScreenTable[0].x);
    EXPECT_EQ(160, ScreenTable[2].x);
}

TEST_F(Projection, EntriesBeyondTheCountsAreLeftAlone) {
    StoreVertices({{1, 2, 3}, {4, 5, 6}});
    ScreenTable[2] = ScreenPoint{-7, -8};
    PerspectiveTable[2] = 42;
    FaceOrder[0] = 99;
    ProjectMesh(10, 20, 60, 179, ScreenCenterX, ScreenCenterY);  // no faces: the order keeps what it held
    EXPECT_EQ(99, FaceOrder[0]);
    EXPECT_EQ(-7, ScreenTable[2].x);
    EXPECT_EQ(42.0f, PerspectiveTable[2]);
    StoreFaces({{1, 2, 2, 0}});
    FaceOrder[1] = 77;
    ProjectMesh(10, 20, 60, 179, ScreenCenterX, ScreenCenterY);
    EXPECT_EQ(1, FaceOrder[0]);
    EXPECT_EQ(77, FaceOrder[1]);
}

}  // namespace
