// Work run in a child process of its own, so that a crash, a hang or a runaway in it (a library
// reading a hostile file) costs only that process. The child sends messages back; the parent
// handles them as they come, and can stop the child at any moment.
#pragma once

#include <functional>
#include <string>

// The child's side: sends one message (a kind byte and any bytes) to the parent.
using SendToParent = std::function<void(char kind, const std::string& bytes)>;

struct IsolationLimits {
    unsigned long long addressSpace = 0;  // bytes the child may map in all; 0: no limit of ours
    unsigned seconds = 0;                 // processor time and time on the clock; 0: none
    // Run in the child before work, after its limits are set (the confinement); it may give the
    // pipe another number (pipeFd). False ends the child at once with that failure reported.
    std::function<bool(int& pipeFd, std::string& reason)> confine;
    // Asked in the parent several times a second while the child runs (when `watch` is set), and
    // after every signal caught: true stops the child at once.
    std::function<bool()> stopWanted;
    bool watch = false;  // ask stopWanted on a clock too (input from a window), not only on signals
};

enum class IsolatedEnd {
    Finished,       // the child ended normally after work returned
    Failed,         // it crashed or ended early; reason says how ("it crashed (segmentation fault)")
    Stopped,        // stopWanted asked for it, or a close request came (a signal, the window)
    OutOfTime,      // the child used its seconds of processor time or of the clock
    CouldNotStart,  // no child process could be made; reason says why. Work did not run anywhere.
};

// Runs work in a child process: the child dies with the parent (it checks that the parent is
// still there), gets limits and confine, and its messages (kind, 32-bit length, bytes; at most
// MaxIsolatedMessage bytes each) reach onMessage in order. The parent waits on the pipe and on the
// close request together, so that a termination signal is handled at once.
IsolatedEnd RunIsolated(const std::function<void(const SendToParent& send)>& work,
                        const std::function<void(char kind, const std::string& bytes)>& onMessage,
                        const IsolationLimits& limits, std::string& reason);

constexpr size_t MaxIsolatedMessage = size_t{1} << 28;
