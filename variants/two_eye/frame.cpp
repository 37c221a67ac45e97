// The two-eye frame: two eye views of CurrentView, a small angle apart and five pixels apart,
// interleaved as a checkerboard (left view on the even cells in the shades, right view on the odd
// cells in the shades plus 128). Where two CPUs are there, the frame worker draws the left eye with
// tables and a frame of its own while this thread draws the right eye, and the left eye's cells are
// merged in at the end; the engine's tables end the frame holding the right eye's projection either way.
#include <cstring>

#include "display/draw_faces.h"
#include "display/fill_cells.h"
#include "display/frame_merge.h"
#include "display/surface.h"
#include "mesh/store.h"
#include "system/frame_worker.h"
#include "machine/video.h"
#include "variants/two_eye/checkerboard_fill.h"
#include "variants/two_eye/view_record.h"
#include "variants/variant.h"
#include "view/depth_sort.h"
#include "view/project.h"

namespace {

// One eye's view, as the projection takes it.
struct EyeView {
    float azimuth, elevation, distance, focalLength;
    int16_t centreX, centreY;
};

// The left eye's part of the worker: its view and background, and where it draws.
struct LeftEyeJob {
    EyeView view;
    uint8_t background;
    ProjectionTables tables;  // the worker's own, allocated once
    uint8_t* frame;           // the worker's own frame
};

void DrawLeftEye(void* argument) {
    const LeftEyeJob& job = *static_cast<const LeftEyeJob*>(argument);
    std::memset(job.frame, job.background, ScreenBytes);
    const EyeView& v = job.view;
    ProjectMeshOnto(job.tables, v.azimuth, v.elevation, v.distance, v.focalLength, v.centreX, v.centreY);
    uint8_t* const frame = job.frame;
    DrawFacesOf(
        job.tables.order, job.tables.screen, 0, FaceCount,
        [frame](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour) {
            FillTriangleCellsInto<span_store::Cells::Even>(frame, x1, y1, x2, y2, x3, y3, colour);
        },
        [](uint8_t shade) { return shade; });
}

// The worker's tables and frame, made at the first frame that uses the worker and kept: the tables
// hold as many entries as the store's (TableCapacity, fixed at start-up). Only a program that grows
// the store's capacity later (a test, a benchmark) has them made again, once.
LeftEyeJob* WorkerJob() {
    static LeftEyeJob* job = nullptr;
    if (job == nullptr) {
        job = new LeftEyeJob{EyeView{}, 0, NewProjectionTables(TableCapacity), new uint8_t[ScreenBytes]};
    } else if (job->tables.sort->capacity < TableCapacity) {
        ReleaseProjectionTables(job->tables);
        job->tables = NewProjectionTables(TableCapacity);
    }
    return job;
}

}  // namespace

void RenderFrame(uint8_t background) {
    const float h = static_cast<float>(EyeStep * 0.25L);  // each eye's angle offset, degrees
    const long double azimuth = CurrentView.azimuth;
    const long double elevation = CurrentView.elevation;
    // The left eye's centre lies five columns left of ScreenCenterX (16-bit, as the centre is kept).
    const EyeView left{static_cast<float>(azimuth - h), static_cast<float>(elevation + h), CurrentView.distance,
                       CurrentView.focalLength, static_cast<int16_t>(ScreenCenterX - 5), ScreenCenterY};
    const EyeView right{static_cast<float>(azimuth + h), static_cast<float>(elevation - h), CurrentView.distance,
                        CurrentView.focalLength, ScreenCenterX, ScreenCenterY};
    const auto rightShade = [](uint8_t shade) { return static_cast<uint8_t>(shade + 128); };

    if (UseFrameWorker()) {
        LeftEyeJob* job = WorkerJob();
        job->view = left;
        job->background = background;
        StartWorkerJob(DrawLeftEye, job, NextJob::NextFrame);
        ClearBuffer(background);
        ProjectMesh(right.azimuth, right.elevation, right.distance, right.focalLength, right.centreX, right.centreY);
        DrawFaces(FillTriangleOdd, rightShade);
        FinishWorkerJob();
        MergeEvenCells(BackBuffer, job->frame);
        ShowBuffer();
        return;
    }

    ClearBuffer(background);
    ProjectMesh(left.azimuth, left.elevation, left.distance, left.focalLength, left.centreX, left.centreY);
    DrawFaces(FillTriangleEven, [](uint8_t shade) { return shade; });
    ProjectMesh(right.azimuth, right.elevation, right.distance, right.focalLength, right.centreX, right.centreY);
    DrawFaces(FillTriangleOdd, rightShade);
    ShowBuffer();
}
