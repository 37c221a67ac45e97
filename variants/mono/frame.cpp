// The mono viewer's frame: the view that the loop has just projected, every face in its shade. Where
// two CPUs are there, the frame worker draws the second half of the drawing order into a frame of its
// own cleared to 0 while this thread draws the first half, and the worker's painted bytes are laid over
// the first half's at the end (shading never gives a face byte 0, so 0 marks an unpainted byte).
#include <cstring>

#include "display/draw_faces.h"
#include "display/fill_cells.h"
#include "display/frame_merge.h"
#include "display/surface.h"
#include "mesh/store.h"
#include "platform/frame_worker.h"
#include "platform/video.h"
#include "variants/mono/solid_fill.h"
#include "variants/variant.h"

namespace {

// The worker's part: the places first..end-1 of the drawing order, into its own frame.
struct LaterFacesJob {
    int first, end;
    bool paintedZero;  // a face of the part has byte 0, which the merge cannot tell from no face
    uint8_t* frame;    // the worker's own frame, allocated once
};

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

LaterFacesJob* WorkerJob() {
    static LaterFacesJob* job = nullptr;
    if (job == nullptr) job = new LaterFacesJob{0, 0, false, new uint8_t[ScreenBytes]};
    return job;
}

const auto sameShade = [](uint8_t shade) { return shade; };

}  // namespace

void RenderFrame(uint8_t background) {
    const int count = FaceCount;
    if (count >= 2 && UseFrameWorker()) {
        LaterFacesJob* job = WorkerJob();
        const int half = count / 2;
        job->first = half;
        job->end = count;
        StartWorkerJob(DrawLaterFaces, job, NextJob::NextFrame);
        ClearBuffer(background);
        DrawFacesOf(FaceOrder, ScreenTable, 0, half, FillTriangle, sameShade);
        FinishWorkerJob();
        if (job->paintedZero)
            DrawFacesOf(FaceOrder, ScreenTable, half, count, FillTriangle, sameShade);  // in order, as one thread
        else
            MergePainted(BackBuffer, job->frame);
        ShowBuffer();
        return;
    }
    ClearBuffer(background);
    DrawFaces(FillTriangle, sameShade);
    ShowBuffer();
}
