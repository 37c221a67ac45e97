// Work run in a child process of its own, so that a crash, a hang or a runaway in it (a library
// reading a hostile file) costs only that process. The child sends messages back; the parent
// handles them as they come, and can stop the child at any moment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sandbox/import_message.h"

// The child's side: sends one message to the parent.
using SendToParent = std::function<void(ImportMessage kind, const std::string& bytes)>;
// The parent's side: one message as it comes.
using MessageHandler = std::function<void(ImportMessage kind, const std::string& bytes)>;

// A program the child runs instead of work: it starts fresh (nothing of the parent's memory or
// mappings reaches it), with the parent's environment, its pipe as descriptor 3 and `descriptors`
// as 4, 5 ... in order; every other descriptor but standard input, output and error is closed.
struct IsolatedProgram {
    std::string path;               // empty: no program, work runs in the forked child
    std::vector<std::string> args;  // after the program's name
    std::vector<int> descriptors;
};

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
    IsolatedProgram program;
};

enum class IsolatedEnd {
    Finished,       // the child ended normally after work returned
    Failed,         // it crashed or ended early; reason says how ("it crashed (segmentation fault)")
    Stopped,        // stopWanted asked for it, or a close request came (a signal, the window)
    OutOfTime,      // the child used its seconds of processor time or of the clock
    CouldNotStart,  // no child process could be made; reason says why. Work did not run anywhere.
};

// Runs work (or limits.program) in a child process: the child dies with the parent (it checks that
// the parent is still there), gets limits (and no core file) and confine, and its messages reach
// onMessage in order. A message longer than its kind allows ends the child: Failed, "it sent a
// message too long". The parent waits on the pipe and on the close request together, so that a
// termination signal is handled at once.
IsolatedEnd RunIsolated(const std::function<void(const SendToParent& send)>& work, const MessageHandler& onMessage,
                        const IsolationLimits& limits, std::string& reason);
