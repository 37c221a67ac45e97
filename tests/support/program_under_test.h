// A program run as a child process for the tests that need more than RunProgram: standard input
// from a stream, standard output to a broken pipe or a full device, a memory limit, signals.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

struct ProgramOptions {
    // Standard input: this file, or (when `input` is set) bytes fed through a pipe, which is then
    // closed; the feeder stops when the program stops reading.
    std::string stdinPath = "/dev/null";
    std::function<bool(std::string& chunk)> input;  // the next chunk; false when there is no more
    enum Output { ToFile, ToClosedPipe, ToFullDevice } output = ToFile;
    long long memoryLimit = 0;  // bytes of address space, 0 for none
    std::string cwd;
};

class ProgramUnderTest {
public:
    ProgramUnderTest(const std::string& exe, const std::vector<std::string>& args, const ProgramOptions& options = {});
    ~ProgramUnderTest();

    pid_t Pid() const { return pid_; }
    // Waits until the program has ended or the deadline has passed; the exit code (128 + signal
    // for a program ended by a signal), or -1 while it still runs.
    int Wait(int timeoutMs = 120000);
    void Signal(int signal);
    std::string Out() const;
    std::string Err() const;

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
    std::string dir_;
    std::thread feeder_;
};

// Polls `done` every few milliseconds until it holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 60000);

// A feeder of `total` bytes of one repeated text.
std::function<bool(std::string&)> RepeatedInput(const std::string& text, long long total);

// The read offset of the program's descriptor that has `path` open, or -1 when none has.
long long OpenFileOffset(pid_t pid, const std::string& path);
