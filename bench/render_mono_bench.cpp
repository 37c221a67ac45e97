// Speed of the mono viewer's drawing: projection and frame, shading, the solid filler.
#include <benchmark/benchmark.h>

#include "bench/bench_mesh.h"
#include "variants/one_eye/solid_fill.h"
#include "variants/variant.h"
#include "view/project.h"

namespace {

// One whole mono frame as the view loop makes it: the projection with its sort, then the frame.
void BM_MonoFrame(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ProjectMesh(1, 6, 60, 179, ScreenCenterX, ScreenCenterY);
        RenderFrame(0);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MonoFrame)->Arg(400)->Arg(800)->Arg(1600)->Arg(3200)->Arg(20000)->Arg(65534)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMicrosecond);

// The frame alone, from one projection.
void BM_MonoRenderFrameOnly(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    ProjectMesh(1, 6, 60, 179, ScreenCenterX, ScreenCenterY);
    for (auto _ : state) {
        RenderFrame(0);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
}
BENCHMARK(BM_MonoRenderFrameOnly)->Arg(3200)->Unit(benchmark::kMicrosecond);

// Shading every face of the full mesh with the mono top shade.
void BM_MonoShadeFaces(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ShadeFaces(40, 40, 40);
        benchmark::DoNotOptimize(FaceTable[0].colour);
    }
}
BENCHMARK(BM_MonoShadeFaces)->Arg(3200)->Unit(benchmark::kMicrosecond);

// One triangle that covers the whole frame.
void BM_FillTriangleFullScreen(benchmark::State& state) {
    OpenBenchEngine();
    for (auto _ : state) {
        FillTriangle(-200, -10, 520, -10, 160, 400, 7);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
}
BENCHMARK(BM_FillTriangleFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
