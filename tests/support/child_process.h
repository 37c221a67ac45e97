// The tests' one runner of child processes: the programs under test, and the X server, the window
// manager and the tools (xdotool) of the window tests.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

// How long a wait for a program, the virtual display, the window manager or the viewer may last before
// the test fails: long, since a busy machine may be slow; nothing waits it out when things go well.
constexpr int Patience = 60000;

// Polls done() until it holds or the time is up (at first every millisecond, then less and less often,
// up to every 20 ms); its last answer.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = Patience);

// True when the tool is found on PATH.
bool OnPath(const std::string& tool);

struct ChildOptions {
    std::string cwd;      // the working directory; "" for the test's own
    std::string display;  // DISPLAY for the child; "" for none (DISPLAY and WAYLAND_DISPLAY unset)
    // Standard input: this file, or (when `input` is set) bytes fed through a pipe, which is then
    // closed; the feeder stops when the program stops reading.
    std::string stdinPath = "/dev/null";
    std::function<bool(std::string& chunk)> input;  // the next chunk; false when there is no more
    // Standard output: into the log file, into a pipe nobody reads (the first write fails with EPIPE),
    // or into /dev/full. Standard error always goes into the log.
    enum Output { ToFile, ToClosedPipe, ToFullDevice } output = ToFile;
    std::string logDir;              // where <logName>.out and <logName>.err go; "" for a fresh folder
    std::string logName = "child";
    long long memoryLimit = 0;       // bytes of address space, 0 for none
    int keepFd = -1;                 // a descriptor the child keeps (every other above 2 is closed)
};

// Options for a child that runs in `dir` and logs into dir/<log>.out and dir/<log>.err.
ChildOptions InFolder(const std::string& dir, const std::string& log, const std::string& display = "");

class ChildProcess {
public:
    ChildProcess() = default;
    // Starts exe (looked up on PATH when it names no folder) with the arguments.
    ChildProcess(const std::string& exe, const std::vector<std::string>& args, const ChildOptions& options = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Starts argv (argv[0] the program); false when it cannot be started or the previous child still
    // runs. The child starts with the signal dispositions a shell would give it.
    bool Start(const std::vector<std::string>& argv, const ChildOptions& options = {});
    // Waits until the child has ended or the deadline has passed (a negative deadline: none); the exit
    // code (128 + signal for a child ended by a signal), or -1 while it still runs.
    int Wait(int timeoutMs = 120000);
    void Signal(int signal);
    // Ends the child with SIGKILL and waits for it.
    void Kill();

    pid_t Pid() const { return pid_; }
    std::string Out() const;
    std::string Err() const;

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
    std::string out_, err_;
    std::thread feeder_;
};

// Result of running a program to its end.
struct RunResult {
    int exitCode = -1;  // -1: did not end in time (killed)
    std::string out, err;
};

// Runs a program with arguments to its end, standard input from the given bytes, in directory cwd
// ("" = current), with no display.
RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd = "");

// Runs a tool with DISPLAY set; kills it at the deadline.
RunResult RunTool(const std::vector<std::string>& argv, const std::string& display, int timeoutMs = Patience);

// A feeder of `total` bytes of one repeated text.
std::function<bool(std::string&)> RepeatedInput(const std::string& text, long long total);

// The read offset of the program's descriptor that has `path` open, or -1 when none has.
long long OpenFileOffset(pid_t pid, const std::string& path);
