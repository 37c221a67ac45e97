// Speed of the mono viewer's drawing: projection and frame, shading, the solid filler.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bench_mesh.h"
#include "tests/support/reference_render.h"
#include "variants/one_eye/solid_fill.h"
#include "variants/variant.h"
#include "view/project.h"

namespace {

// One whole mono frame as the view loop makes it: the projection with its sort, then the frame;
// each iteration the next view of a drag.
void BM_MonoFrame(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) {
        const BenchView view = ViewOfDrag(step++);
        PrepareFrame(view.azimuth, view.elevation, 60, 179);
        RenderFrame(0);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MonoFrame)->Arg(400)->Arg(800)->Arg(1600)->Arg(3200)->Arg(20000)->Arg(65534)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMicrosecond);

// The same frames drawn by the step-by-step transcription of the rules that the frame tests compare
// with (projection, sort, spans, each as the rules put it): the figure the frame is measured against.
void BM_ReferenceMonoFrame(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) {
        const BenchView view = ViewOfDrag(step++);
        std::vector<uint8_t> frame(64000, 0);
        ReferencePaintView(frame, view.azimuth, view.elevation, 60, 179, ScreenCenterX, ScreenCenterY, -1,
                           [](uint8_t shade) { return shade; });
        benchmark::DoNotOptimize(frame[32160]);
    }
}
BENCHMARK(BM_ReferenceMonoFrame)->Arg(3200)->Arg(65534)->Unit(benchmark::kMicrosecond);

// The same frame of one view over and over: the figure that a learnt picture gives, for comparison.
void BM_MonoFrameSameView(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PrepareFrame(1, 6, 60, 179);
        RenderFrame(0);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
}
BENCHMARK(BM_MonoFrameSameView)->Arg(3200)->Unit(benchmark::kMicrosecond);

// The frame alone, from the projections of a drag made beforehand (the sort is left out of the
// figure: each iteration loads the kept screen points and face order of the next view).
void BM_MonoRenderFrameOnly(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    constexpr int Views = 64;
    const int vertices = VertexCount, faces = FaceCount;
    std::vector<ScreenPoint> points(static_cast<size_t>(Views) * vertices);
    std::vector<uint16_t> orders(static_cast<size_t>(Views) * faces);
    for (int v = 0; v < Views; ++v) {
        const BenchView view = ViewOfDrag(int64_t{v} * 7);
        ProjectMesh(view.azimuth, view.elevation, 60, 179, ScreenCenterX, ScreenCenterY);
        std::copy(ScreenTable, ScreenTable + vertices, &points[static_cast<size_t>(v) * vertices]);
        std::copy(FaceOrder, FaceOrder + faces, &orders[static_cast<size_t>(v) * faces]);
    }
    int64_t step = 0;
    for (auto _ : state) {
        const size_t v = static_cast<size_t>(step++ % Views);
        std::copy(&points[v * vertices], &points[v * vertices] + vertices, ScreenTable);
        std::copy(&orders[v * faces], &orders[v * faces] + faces, FaceOrder);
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
