// The frame worker in the browser: the page's module is built without threads (they would need the
// page cross-origin isolated), so every frame is drawn on the calling thread, as on a machine of one
// CPU.
#include "system/frame_worker.h"

namespace {

void (*pendingJob)(void*) = nullptr;
void* pendingArgument = nullptr;

}  // namespace

bool UseFrameWorker() { return false; }

// Nothing to force: one thread is all there is.
void ForceFrameThreads(int) {}

// Never called while UseFrameWorker says false; should it be, the job still runs, on this thread,
// when it is finished.
void StartWorkerJob(void (*job)(void*), void* argument, NextJob) {
    pendingJob = job;
    pendingArgument = argument;
}

void FinishWorkerJob() {
    if (pendingJob == nullptr) return;
    void (*job)(void*) = pendingJob;
    pendingJob = nullptr;
    job(pendingArgument);
}
