// The frame on one thread and on two: the same picture and the same engine tables, for many views
// of meshes that overlap themselves everywhere (shared by each program's frame test).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "display/surface.h"
#include "mesh/store.h"
#include "system/frame_worker.h"
#include "tests/support/allocation_counter.h"
#include "variants/variant.h"
#include "view/depth_sort.h"

// Everything a frame leaves behind: the picture and the engine's projection tables.
struct FrameResult {
    std::vector<uint8_t> picture;
    std::vector<float> factors, depth;
    std::vector<ScreenPoint> points;
    std::vector<uint16_t> order;
};

inline FrameResult FrameWithThreads(int threads, float azimuth, float elevation, float distance, float focal,
                                    uint8_t background) {
    ForceFrameThreads(threads);
    PrepareFrame(azimuth, elevation, distance, focal);
    RenderFrame(background);
    ForceFrameThreads(0);
    FrameResult r;
    r.picture.assign(BackBuffer, BackBuffer + 64000);
    r.factors.assign(PerspectiveTable, PerspectiveTable + VertexCount);
    r.points.assign(ScreenTable, ScreenTable + VertexCount);
    r.order.assign(FaceOrder, FaceOrder + FaceCount);
    r.depth.assign(FaceDepth, FaceDepth + FaceCount);
    return r;
}

// The same bits in both (a factor that is not a number compares unequal to itself).
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), sizeof(T) * a.size()) == 0);
}

// A random mesh of `faces` faces over `vertices` vertices in a ball of radius `radius`, each face's
// corners drawn at random (long thin faces crossing each other), shaded by the program.
inline void BuildTangleForTest(std::mt19937& random, int vertices, int faces, float radius) {
    ClearMesh();
    VariantClearMesh();
    std::uniform_real_distribution<float> c(-radius, radius);
    for (int v = 0; v < vertices; ++v) AddVertex(c(random), c(random), c(random));
    for (int f = 0; f < faces; ++f)
        AddFace(static_cast<uint16_t>(1 + random() % vertices), static_cast<uint16_t>(1 + random() % vertices),
                static_cast<uint16_t>(1 + random() % vertices), 0);
    ShadeFaces(40, 40, 40);
}

// `views` random views of the mesh in the store, each drawn on one thread and on two.
inline void ExpectOneAndTwoThreadsAgree(std::mt19937& random, int views) {
    std::uniform_real_distribution<float> angle(-400, 400);
    for (int view = 0; view < views; ++view) {
        const float azimuth = view % 3 == 0 ? static_cast<float>(2 * (random() % 320)) : angle(random);
        const float elevation = view % 3 == 0 ? static_cast<float>(2 * (random() % 200)) : angle(random);
        const float distance = 30.0f + static_cast<float>(random() % 120);
        const float focal = 100.0f + static_cast<float>(random() % 300);
        ScreenCenterX = static_cast<int16_t>(100 + random() % 120);
        ScreenCenterY = static_cast<int16_t>(60 + random() % 80);
        EyeStep = static_cast<int16_t>(random() % 9);
        const auto background = static_cast<uint8_t>(random() % 3);
        const FrameResult one = FrameWithThreads(1, azimuth, elevation, distance, focal, background);
        const FrameResult two = FrameWithThreads(2, azimuth, elevation, distance, focal, background);
        ASSERT_TRUE(one.picture == two.picture) << "view " << view;
        ASSERT_EQ(0, std::memcmp(VisibleFrame(), BackBuffer, 64000)) << "view " << view;
        ASSERT_TRUE(SameBytes(one.factors, two.factors)) << "view " << view;
        ASSERT_TRUE(SameBytes(one.points, two.points)) << "view " << view;
        ASSERT_EQ(one.order, two.order) << "view " << view;
        ASSERT_TRUE(SameBytes(one.depth, two.depth)) << "view " << view;
    }
}

// After the first frame (which makes the worker and its tables), frames on two threads allocate nothing.
inline void ExpectTwoThreadFramesAllocateNothing() {
    ForceFrameThreads(2);
    PrepareFrame(1, 6, 60, 179);
    RenderFrame(0);
    AllocationWindow window;
    for (int i = 0; i < 5; ++i) {
        PrepareFrame(1.0f + 10 * i, 6, 60, 179);
        RenderFrame(0);
    }
    EXPECT_EQ(0, window.Stop());
    ForceFrameThreads(0);
}

// Tables of the largest capacity (as --faces 65535 makes them), filled with a tangle of small faces
// that overlap one another everywhere: one thread and two agree, and two-thread frames allocate
// nothing (the worker's own tables have as many entries as the store's). The default tables are
// restored at the end.
inline void ExpectTheLargestTablesDrawTheSameOnTwoThreads(std::mt19937& random) {
    FreeTables();
    TableCapacity = MostItems;
    velaroINIT();
    EngineDefaults();
    VariantDefaults();
    ClearMesh();
    VariantClearMesh();
    // A walk of short steps through a ball: each face joins three vertices that follow one another.
    std::uniform_real_distribution<float> step(-1.5f, 1.5f);
    float p[3] = {0, 0, 0};
    for (int v = 0; v < MostItems; ++v) {
        for (float& c : p) c = std::fabs(c + step(random)) > 25.0f ? c * 0.5f : c + step(random);
        AddVertex(p[0], p[1], p[2]);
    }
    for (int f = 0; f < MostItems; ++f)
        AddFace(static_cast<uint16_t>(1 + f % MostItems), static_cast<uint16_t>(1 + (f + 1) % MostItems),
                static_cast<uint16_t>(1 + (f + 2) % MostItems), 0);
    ASSERT_EQ(MostItems, FaceCount);
    ShadeFaces(40, 40, 40);
    ExpectOneAndTwoThreadsAgree(random, 12);
    ExpectTwoThreadFramesAllocateNothing();
    FreeTables();
    TableCapacity = MaxItems;
    velaroINIT();
    EngineDefaults();
    VariantDefaults();
}
