// Child processes for the window tests: the tools they run (xdotool) and the programs under test.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// True when the tool is found on PATH.
bool OnPath(const std::string& tool);

struct ToolResult {
    int exitCode = -1;  // -1: did not end in time (killed)
    std::string out;
};

// Runs a tool with DISPLAY set, capturing its standard output; kills it at the deadline.
ToolResult RunTool(const std::vector<std::string>& argv, const std::string& display, int timeoutMs = 20000);

// Polls done() every 20 ms until it holds or the time is up; its last answer.
bool WaitFor(const std::function<bool()>& done, int timeoutMs);

// How long a wait for the virtual display, the window manager or the viewer may last before the test
// fails: long, since a busy machine may be slow; nothing waits it out when things go well.
constexpr int Patience = 60000;

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    // Starts argv in dir with DISPLAY set (when display is not empty); standard input from /dev/null,
    // standard output and error into dir/<log>.out and dir/<log>.err.
    bool Start(const std::vector<std::string>& argv, const std::string& display, const std::string& dir,
               const std::string& log, int keepFd = -1);
    // The exit code once the process has ended, -1 if it is still running at the deadline.
    int Wait(int timeoutMs);
    void Signal(int signal);
    void Kill();

    long Pid() const { return pid_; }
    std::string Out() const;
    std::string Err() const;

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
    std::string out_, err_;
};
