// The solid pass over the faces on two threads, merged where the worker painted.
#include "display/shared_solid_faces.h"

#include <cstring>

#include "display/draw_faces.h"
#include "display/fill_cells.h"
#include "display/frame_merge.h"
#include "display/surface.h"
#include "mesh/store.h"
#include "system/frame_worker.h"
#include "machine/video.h"

namespace {

// The worker's part: the places first..end-1 of the drawing order, into its own frame.
struct LaterFacesJob {
    int first, end;
    bool paintedZero;  // a face of the part has byte 0, which the merge cannot tell from no face
    uint8_t* frame;    // the worker's own frame, allocated once
};

const auto sameShade = [](uint8_t shade) { return shade; };

void DrawIntoBackBuffer(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour) {
    FillTriangleCells<span_store::Cells::All>(x1, y1, x2, y2, x3, y3, colour);
}

void DrawLaterFaces(void* argument) {
    LaterFacesJob& job = *static_cast<LaterFacesJob*>(argument);
    std::memset(job.frame, 0, ScreenBytes);
    uint8_t* const frame = job.frame;
    bool zero = false;
    DrawFacesOf(
        FaceOrder, ScreenTable, job.first, job.end,
        [frame](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour) {
            FillTriangleCellsInto<span_store::Cells::All>(frame, x1, y1, x2, y2, x3, y3, colour);
        },
        [&zero](uint8_t shade) {
            zero |= shade == 0;
            return shade;
        });
    job.paintedZero = zero;
}

// Made at the first frame that uses the worker and kept.
LaterFacesJob* WorkerJob() {
    static LaterFacesJob* job = nullptr;
    if (job == nullptr) job = new LaterFacesJob{0, 0, false, new uint8_t[ScreenBytes]};
    return job;
}

}  // namespace

bool DrawSolidFacesSharing() {
    const int count = FaceCount;
    if (count < 2 || !UseFrameWorker()) return false;
    LaterFacesJob* job = WorkerJob();
    const int half = count / 2;
    job->first = half;
    job->end = count;
    StartWorkerJob(DrawLaterFaces, job, NextJob::NextFrame);
    DrawFacesOf(FaceOrder, ScreenTable, 0, half, DrawIntoBackBuffer, sameShade);
    FinishWorkerJob();
    if (job->paintedZero)
        DrawFacesOf(FaceOrder, ScreenTable, half, count, DrawIntoBackBuffer, sameShade);  // in order, as one thread
    else
        MergePainted(BackBuffer, job->frame);
    return true;
}
