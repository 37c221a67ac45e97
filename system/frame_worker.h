// A second thread for the frame: one persistent worker that runs one job at a time for the caller.
#pragma once

// True when a frame may use the worker: at least two CPUs are available to the process (its
// affinity), or two threads are forced. The worker is created by the first call that needs it and is
// kept for the life of the process (it is never destroyed, so nothing at exit waits for it); false
// when it cannot be created.
bool UseFrameWorker();

// For tests and benchmarks: 1 keeps every frame on the calling thread, 2 uses the worker whatever
// the CPUs, 0 returns to what the machine gives. The browser's module has no threads: there every
// frame stays on the calling thread.
void ForceFrameThreads(int threads);

// What follows a job: another job within microseconds (the worker spins for it), or the next frame,
// for which the worker spins only while frames come back to back (a benchmark, a busy loop) and
// otherwise sleeps at once: frames of a drag come milliseconds apart, and a spin after each would
// only burn the processor time that the second core saves.
enum class NextJob { Soon, NextFrame };

// Starts job(argument) on the worker (UseFrameWorker must have said true) and returns at once. Each
// job is followed by FinishWorkerJob before the next is started.
void StartWorkerJob(void (*job)(void*), void* argument, NextJob next);

// Returns once the job started last has ended; what it wrote is then visible to the caller. A job
// that the worker has not begun by then is run here instead (the same job, the same result), so that
// a worker slow to wake or short of a CPU never holds the caller up.
void FinishWorkerJob();
