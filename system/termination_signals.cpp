// The close request, and the signals that make it (Ctrl+C, termination requests, hang-ups) or that are
// ignored (a broken pipe).
#include "system/termination_signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace {

std::atomic<bool> closeRequested{false};
std::atomic<int> closeWake{-1};
struct sigaction previousInt, previousTerm, previousHup;

extern "C" void OnTerminationSignal(int) { RequestClose(); }

}  // namespace

void RequestClose() {
    closeRequested = true;
    const int fd = closeWake;
    if (fd >= 0) {
        const char byte = 1;
        const ssize_t put = ::write(fd, &byte, 1);  // a full pipe has a wake-up waiting already
        (void)put;
    }
}

void SetCloseRequestWake(int fd) { closeWake = fd; }

bool CloseRequested() { return closeRequested; }

void ForgetCloseRequest() { closeRequested = false; }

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

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }
