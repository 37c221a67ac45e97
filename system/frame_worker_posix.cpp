// The frame worker: a thread that spins briefly for the next job, then sleeps until it comes (the
// browser's module has none: frame_worker_web.cpp).
#include "system/frame_worker.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// How long either side spins before it sleeps. A frame's halves end within a few microseconds of each
// other: a short spin catches the other side without a wake-up, and sleeping soon after keeps an idle
// or slowly moving view from taking a core (a spin of milliseconds doubles the processor time of a
// drag).
constexpr std::chrono::microseconds SpinTime{200};

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

// Spins until ready() or SpinTime has passed; says which. Now and then it offers the processor to any
// other thread that waits for it: where the two threads share one CPU (the other busy with another
// program), a spin would otherwise hold up the very thread it waits for.
template <typename Ready>
bool SpinUntil(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + SpinTime;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
            Pause();
        }
        if (std::chrono::steady_clock::now() >= until) return ready();
        sched_yield();
    }
}

// The worker's state. Both sides publish with sequentially consistent stores and look at the other's
// sleeping flag afterwards, so that a side about to sleep either sees the news or is woken under the
// lock.
//
// job and argument are plain: the caller writes them before it posts, and only the side that claims
// the job reads them (the worker after its claim has succeeded), before the job is done; the caller
// writes them again only once the job is done. next is read by the worker whether or not its claim
// succeeds (it chooses how the worker waits after the job it saw), so it is atomic: when the caller
// has claimed the job itself and already posted the next one, the worker reads that job's next,
// which is as good a guide.
struct Worker {
    std::atomic<unsigned> posted{0};  // jobs started
    std::atomic<unsigned> taken{0};   // jobs claimed, by the worker or by the caller
    std::atomic<unsigned> done{0};    // jobs ended on the worker
    std::atomic<bool> workerAsleep{false};
    std::atomic<bool> callerAsleep{false};
    std::mutex lock;
    std::condition_variable wake;      // for the worker: a job is posted
    std::condition_variable finished;  // for the caller: the job has ended
    void (*job)(void*) = nullptr;
    void* argument = nullptr;
    std::atomic<NextJob> next{NextJob::Soon};
};

// Created once and never destroyed: a static worker would be destroyed at exit while its thread
// sleeps on the condition variable, and the exit would hang on it.
Worker* worker = nullptr;
bool creationFailed = false;
int forcedThreads = 0;

void* WorkerLoop(void* state) {
    Worker& w = *static_cast<Worker*>(state);
    unsigned seen = 0;
    NextJob next = NextJob::Soon;
    bool framesBackToBack = true;  // the last frame came within SpinTime of the one before
    auto ended = std::chrono::steady_clock::now();
    for (;;) {
        const auto posted = [&] { return w.posted.load(std::memory_order_acquire) != seen; };
        const bool spin = next == NextJob::Soon || framesBackToBack;
        if (!(spin ? SpinUntil(posted) : posted())) {
            std::unique_lock<std::mutex> hold(w.lock);
            w.workerAsleep.store(true);
            w.wake.wait(hold, [&] { return w.posted.load() != seen; });
            w.workerAsleep.store(false);
        }
        if (next == NextJob::NextFrame) framesBackToBack = std::chrono::steady_clock::now() - ended < SpinTime;
        seen = w.posted.load(std::memory_order_acquire);
        next = w.next.load(std::memory_order_relaxed);
        // The caller takes a job itself when it is ready for it before the worker is (the worker
        // slow to wake, or without a CPU of its own for the moment).
        unsigned before = seen - 1;
        if (!w.taken.compare_exchange_strong(before, seen)) continue;
        w.job(w.argument);
        ended = std::chrono::steady_clock::now();
        w.done.store(seen);
        if (w.callerAsleep.load()) {
            std::lock_guard<std::mutex> hold(w.lock);
            w.finished.notify_one();
        }
    }
    return nullptr;
}

bool TwoCpusAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return false;
    return CPU_COUNT(&set) >= 2;
}

// The worker thread with every signal blocked, so that signals keep reaching the main thread (whose
// waits they interrupt).
bool CreateWorker() {
    auto* w = new Worker;
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_t thread;
    const bool created = pthread_create(&thread, nullptr, WorkerLoop, w) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!created) {
        delete w;
        return false;
    }
    pthread_detach(thread);
    worker = w;
    return true;
}

}  // namespace

bool UseFrameWorker() {
    static const bool twoCpus = TwoCpusAvailable();
    const bool wanted = forcedThreads == 0 ? twoCpus : forcedThreads >= 2;
    if (!wanted) return false;
    if (worker == nullptr && !creationFailed) creationFailed = !CreateWorker();
    return worker != nullptr;
}

void ForceFrameThreads(int threads) { forcedThreads = threads; }

void StartWorkerJob(void (*job)(void*), void* argument, NextJob next) {
    Worker& w = *worker;
    w.job = job;
    w.argument = argument;
    w.next.store(next, std::memory_order_relaxed);  // published by the store of posted below
    w.posted.store(w.posted.load(std::memory_order_relaxed) + 1);
    if (w.workerAsleep.load()) {
        std::lock_guard<std::mutex> hold(w.lock);
        w.wake.notify_one();
    }
}

void FinishWorkerJob() {
    Worker& w = *worker;
    const unsigned target = w.posted.load(std::memory_order_relaxed);
    unsigned before = target - 1;
    if (w.taken.compare_exchange_strong(before, target)) {
        w.job(w.argument);  // not begun on the worker: done here, at once
        return;
    }
    if (SpinUntil([&] { return w.done.load(std::memory_order_acquire) == target; })) return;
    std::unique_lock<std::mutex> hold(w.lock);
    w.callerAsleep.store(true);
    w.finished.wait(hold, [&] { return w.done.load() == target; });
    w.callerAsleep.store(false);
}
