// Speed of the stereo viewer's drawing: whole frames, projection with its sort, shading, fillers.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_mesh.h"
#include "tests/support/reference_render.h"
#include "variants/two_eye/checkerboard_fill.h"
#include "variants/two_eye/view_record.h"
#include "variants/variant.h"
#include "view/depth_sort.h"
#include "view/project.h"

namespace {

// One whole stereo frame: two projections with their sorts, two passes of fills, clear and copy;
// each iteration the next view of a drag, as the view loop records it.
void BM_StereoFrame(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) {
        const BenchView view = ViewOfDrag(step++);
        SetView(view.azimuth, view.elevation, 60, 179);
        RenderFrame(0);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StereoFrame)->Arg(400)->Arg(800)->Arg(1600)->Arg(3200)->Arg(20000)->Arg(65534)
    ->Complexity(benchmark::oNLogN)->Unit(benchmark::kMicrosecond);

// The same frames drawn by the step-by-step transcription of the rules that the frame tests compare
// with (projection, sort, spans, cells, each as the rules put it): the figure the frame is measured against.
void BM_ReferenceStereoFrame(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) {
        const BenchView view = ViewOfDrag(step++);
        const std::vector<uint8_t> frame =
            ReferenceStereoFrame(view.azimuth, view.elevation, 60, 179, EyeStep, ScreenCenterX, ScreenCenterY, 0);
        benchmark::DoNotOptimize(frame[32160]);
    }
}
BENCHMARK(BM_ReferenceStereoFrame)->Arg(3200)->Arg(65534)->Unit(benchmark::kMicrosecond);

// The same frame of one view over and over: the figure that a learnt picture gives, for comparison.
void BM_StereoFrameSameView(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    SetView(1, 6, 60, 179);
    for (auto _ : state) {
        RenderFrame(0);
        benchmark::DoNotOptimize(BackBuffer[32160]);
    }
}
BENCHMARK(BM_StereoFrameSameView)->Arg(3200)->Unit(benchmark::kMicrosecond);

// One projection of the full mesh, sort included, along the drag's views.
void BM_ProjectMesh(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) {
        const BenchView view = ViewOfDrag(step++);
        ProjectMesh(view.azimuth, view.elevation, 60, 179, ScreenCenterX, ScreenCenterY);
        benchmark::DoNotOptimize(FaceOrder[0]);
    }
}
BENCHMARK(BM_ProjectMesh)->Arg(3200)->Unit(benchmark::kMicrosecond);

// The depth sort alone, from the identity order, over the keys of the projections of a drag: the
// keys of SortViews views are kept (as the projection leaves them) and taken in turn.
void BM_SortFaces(benchmark::State& state) {
    BuildBenchMesh(static_cast<int>(state.range(0)));
    constexpr int SortViews = 64;
    const int faces = FaceCount;
    std::vector<float> keys(static_cast<size_t>(SortViews) * faces);
    for (int v = 0; v < SortViews; ++v) {
        // Views a few steps apart along the drag, so that the keys differ from one sort to the next.
        const BenchView view = ViewOfDrag(int64_t{v} * 7);
        ProjectMesh(view.azimuth, view.elevation, 60, 179, ScreenCenterX, ScreenCenterY);
        for (int f = 0; f < faces; ++f) {
            const Face& face = FaceTable[f];
            keys[static_cast<size_t>(v) * faces + f] = static_cast<float>(
                static_cast<long double>(PerspectiveTable[face.a - 1]) + PerspectiveTable[face.b - 1] +
                PerspectiveTable[face.c - 1]);
        }
    }
    int64_t step = 0;
    for (auto _ : state) {
        const float* k = &keys[static_cast<size_t>(step++ % SortViews) * faces];
        for (int f = 0; f < faces; ++f) {
            FaceDepth[f] = k[f];
            FaceOrder[f] = static_cast<uint16_t>(f + 1);
        }
        SortFaces();
        benchmark::DoNotOptimize(FaceOrder[0]);
    }
}
BENCHMARK(BM_SortFaces)->Arg(3200)->Arg(65534)->Unit(benchmark::kMicrosecond);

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
