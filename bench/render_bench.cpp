// Speed of the stereo viewer's drawing: whole frames, projection with its sort, shading, fillers.
#include <benchmark/benchmark.h>

#include "bench/bench_mesh.h"
#include "variants/two_eye/checkerboard_fill.h"
#include "variants/two_eye/view_record.h"
#include "variants/variant.h"
#include "view/depth_sort.h"
#include "view/project.h"

namespace {

// One whole stereo frame: two projections with their sorts, two passes of fills, clear and copy.
void BM_StereoFrame(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    SetView(1, 6, 60, 179);
    for (auto _ : state) {
        RenderFrame(0);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StereoFrame)->Arg(400)->Arg(800)->Arg(1600)->Arg(3200)->Arg(20000)->Arg(65534)
    ->Complexity(benchmark::oNLogN)->Unit(benchmark::kMicrosecond);

// One projection of the full mesh, sort included.
void BM_ProjectMesh(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ProjectMesh(1, 6, 60, 179, ScreenCenterX, ScreenCenterY);
        benchmark::DoNotOptimize(FaceOrder[0]);
    }
}
BENCHMARK(BM_ProjectMesh)->Arg(3200)->Unit(benchmark::kMicrosecond);

// The depth sort alone, from the identity order over the keys of one projection.
void BM_SortFaces(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    ProjectMesh(1, 6, 60, 179, ScreenCenterX, ScreenCenterY);
    for (int f = 0; f < FaceCount; ++f) {
        const Face& face = FaceTable[f];
        FaceDepth[f] = PerspectiveTable[face.a - 1] + PerspectiveTable[face.b - 1] + PerspectiveTable[face.c - 1];
    }
    static float keys[MostItems];
    for (int f = 0; f < FaceCount; ++f) keys[f] = FaceDepth[f];
    for (auto _ : state) {
        for (int f = 0; f < FaceCount; ++f) {
            FaceDepth[f] = keys[f];
            FaceOrder[f] = static_cast<uint16_t>(f + 1);
        }
        SortFaces();
        benchmark::DoNotOptimize(FaceOrder[0]);
    }
}
BENCHMARK(BM_SortFaces)->Arg(3200)->Unit(benchmark::kMicrosecond);

// Shading every face of the full mesh.
void BM_ShadeFaces(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ShadeFaces(40, 40, 40);
        benchmark::DoNotOptimize(FaceTable[0].colour);
    }
}
BENCHMARK(BM_ShadeFaces)->Arg(3200)->Unit(benchmark::kMicrosecond);

// One triangle that covers the whole frame, for each checkerboard filler.
void BM_FillTriangleEvenFullScreen(benchmark::State& state) {
    OpenBenchEngine();
    for (auto _ : state) {
        FillTriangleEven(-200, -10, 520, -10, 160, 400, 7);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
}
BENCHMARK(BM_FillTriangleEvenFullScreen)->Unit(benchmark::kMicrosecond);

void BM_FillTriangleOddFullScreen(benchmark::State& state) {
    OpenBenchEngine();
    for (auto _ : state) {
        FillTriangleOdd(-200, -10, 520, -10, 160, 400, 135);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
}
BENCHMARK(BM_FillTriangleOddFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
