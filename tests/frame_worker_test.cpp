// The frame worker's hand-over: what the caller writes before a job is what the job reads, and what
// the job writes is what the caller reads after it, whichever thread ran it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "system/frame_worker.h"

namespace {

// A job's input and output, plain memory shared by the caller and whichever thread runs the job.
struct Round {
    uint32_t seed = 0;
    std::vector<uint32_t> out = std::vector<uint32_t>(4096);
};

void FillRound(void* argument) {
    Round& r = *static_cast<Round*>(argument);
    uint32_t x = r.seed;
    for (uint32_t& v : r.out) v = x = x * 1664525u + 1013904223u;
}

uint32_t LastOf(uint32_t seed, size_t count) {
    for (size_t i = 0; i < count; ++i) seed = seed * 1664525u + 1013904223u;
    return seed;
}

class FrameWorker : public ::testing::Test {
protected:
    void TearDown() override { ForceFrameThreads(0); }
};

TEST_F(FrameWorker, OneThreadForcedUsesNoWorker) {
    ForceFrameThreads(1);
    EXPECT_FALSE(UseFrameWorker());
}

// Rounds of the three shapes a frame gives the worker: the caller starting a job and finishing at
// once (it mostly runs the job itself, the worker arriving late), the caller busy with its own half
// meanwhile (the worker mostly runs it), and a job said to be followed soon or only by the next
// frame (the worker spins or sleeps). Two jobs in turn share one argument, as the frame's do.
TEST_F(FrameWorker, EachJobSeesTheCallersInputAndTheCallerSeesItsOutput) {
    ForceFrameThreads(2);
    ASSERT_TRUE(UseFrameWorker());
    Round shared, own;
    for (uint32_t round = 0; round < 3000; ++round) {
        shared.seed = round;
        const NextJob next = round % 3 == 0 ? NextJob::Soon : NextJob::NextFrame;
        StartWorkerJob(FillRound, &shared, next);
        if (round % 2 == 1) {
            own.seed = ~round;
            FillRound(&own);
        }
        FinishWorkerJob();
        ASSERT_EQ(LastOf(round, 1), shared.out.front()) << "round " << round;
        ASSERT_EQ(LastOf(round, shared.out.size()), shared.out.back()) << "round " << round;
        shared.out.assign(shared.out.size(), 0);  // the next job must write it all again
    }
}

}  // namespace
