// Ctrl+C, termination requests and hang-ups end the viewer like Escape, while the graphics mode is on.
#include "platform/termination_signals.h"

#include <csignal>
#include <cstring>

#include "platform/keyboard.h"

namespace {

struct sigaction previousInt, previousTerm, previousHup;

extern "C" void OnTerminationSignal(int) { RequestClose(); }

}  // namespace

void CatchTerminationSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
    sigaction(SIGHUP, &action, &previousHup);
}

void ReleaseTerminationSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGHUP, &previousHup, nullptr);
}
