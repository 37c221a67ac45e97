// A child process with a pipe back to the parent (messages framed as kind, 32-bit length, bytes),
// tied to the parent's life, under limits, and waited on together with the close request.
#include "sandbox/isolated.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sandbox/message_pipe.h"
#include "sandbox/sanitizers.h"
#include "system/termination_signals.h"

namespace {

constexpr int WatchMs = 50;     // how often stopWanted is asked while watching
constexpr int CannotRun = 127;  // a program's child that could not start the program ends with it

std::string SignalName(int signal) {
    const char* name = strsignal(signal);
    std::string text = name != nullptr ? name : "signal " + std::to_string(signal);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void Limit(int resource, rlim_t wanted, rlim_t hardWanted) {
    rlimit now;
    if (::getrlimit(resource, &now) != 0) return;
    // A limit set from outside (ulimit) stays in force when it is lower.
    rlimit next;
    next.rlim_max = now.rlim_max == RLIM_INFINITY || hardWanted < now.rlim_max ? hardWanted : now.rlim_max;
    next.rlim_cur = wanted < next.rlim_max ? wanted : next.rlim_max;
    ::setrlimit(resource, &next);
}

// The program's command line and descriptors, made before the fork: the child of a process with
// threads may only make async-signal-safe calls until it runs the program.
struct ProgramStart {
    std::vector<std::string> words;
    std::vector<char*> argv;
    std::vector<int> descriptors;

    explicit ProgramStart(const IsolatedProgram& program) : descriptors(program.descriptors) {
        if (program.path.empty()) return;
        words.push_back(program.path);
        words.insert(words.end(), program.args.begin(), program.args.end());
        for (std::string& word : words) argv.push_back(&word[0]);
        argv.push_back(nullptr);
    }
    bool Wanted() const { return !words.empty(); }
};

// In the child: the pipe becomes descriptor 3 and the descriptors 4, 5 ..., every other one above
// standard error is closed, and the program runs with the parent's environment.
[[noreturn]] void RunProgram(int pipeFd, const ProgramStart& start) {
    constexpr int Above = 100;  // moved out of the way first, so that no move overwrites another
    int moved[64];
    const size_t count = 1 + start.descriptors.size();
    if (count > sizeof moved / sizeof moved[0]) ::_exit(CannotRun);
    for (size_t i = 0; i < count; ++i) {
        moved[i] = ::fcntl(i == 0 ? pipeFd : start.descriptors[i - 1], F_DUPFD, Above);
        if (moved[i] < 0) ::_exit(CannotRun);
    }
    for (size_t i = 0; i < count; ++i)
        if (::dup2(moved[i], static_cast<int>(3 + i)) < 0) ::_exit(CannotRun);
    const unsigned first = static_cast<unsigned>(3 + count);
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, first, ~0u, 0) != 0)
#endif
        for (int fd = static_cast<int>(first); fd < 65536; ++fd) ::close(fd);
    // The program starts with no signal blocked, whatever the viewer's thread that forked blocked.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(start.argv[0], start.argv.data());
    ::_exit(CannotRun);
}

[[noreturn]] void RunChild(int pipeFd, pid_t parent, const std::function<void(const SendToParent& send)>& work,
                           const IsolationLimits& limits, const ProgramStart& start) {
    // The child dies with the parent; a parent already gone before this took effect ends it now.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(sig, sig == SIGPIPE ? SIG_IGN : SIG_DFL);
    if (limits.addressSpace > 0 && !AddressSanitized) Limit(RLIMIT_AS, limits.addressSpace, limits.addressSpace);
    if (limits.seconds > 0) Limit(RLIMIT_CPU, limits.seconds, limits.seconds + 1);
    // A crash leaves no core file: it would hold a copy of what the child read.
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (start.Wanted()) RunProgram(pipeFd, start);
    std::string reason;
    if (limits.confine && !limits.confine(pipeFd, reason)) {
        SendMessage(pipeFd, ImportMessage::ConfineFailed, reason);
        ::_exit(1);
    }
    if (!work) ::_exit(1);  // nothing to run here: the caller meant a program that is not there
    bool sent = true;
    work([&](ImportMessage kind, const std::string& bytes) { sent = sent && SendMessage(pipeFd, kind, bytes); });
    // No exit handlers: they belong to the parent (its window, its files).
    ::_exit(sent ? 0 : 1);
}

// The parent's side of one run: reads the pipe and the close request's wake-up until the child
// closes the pipe, is stopped or runs out of time.
class Watch {
public:
    Watch(int pipeFd, int wakeFd, const IsolationLimits& limits, const MessageHandler& onMessage)
        : pipe_(pipeFd), wake_(wakeFd), limits_(limits), onMessage_(onMessage),
          deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds)) {}

    // Until the end of the pipe: Finished, or why the child is to be stopped.
    IsolatedEnd Run(std::string& reason) {
        for (;;) {
            if (CloseRequested() || (limits_.stopWanted && limits_.stopWanted())) return IsolatedEnd::Stopped;
            int timeout = limits_.watch ? WatchMs : -1;
            if (limits_.seconds > 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline_ - std::chrono::steady_clock::now()).count();
                if (left <= 0) return IsolatedEnd::OutOfTime;
                if (timeout < 0 || left < timeout) timeout = static_cast<int>(left) + 1;
            }
            pollfd fds[2] = {{pipe_, POLLIN, 0}, {wake_, POLLIN, 0}};
            const int ready = ::poll(fds, pipe_ >= 0 ? 2 : 1, timeout);
            if (ready < 0 && errno != EINTR) {
                reason = std::strerror(errno);
                return IsolatedEnd::Failed;
            }
            if (ready <= 0) continue;
            if (fds[1].revents != 0) Drain(wake_);
            if (fds[0].revents == 0) continue;
            const int got = Take(reason);
            if (got < 0) return IsolatedEnd::Failed;
            if (got == 0) return IsolatedEnd::Finished;
        }
    }

    bool ConfinementFailed() const { return confineFailed_; }

private:
    static void Drain(int fd) {
        char bytes[64];
        while (::read(fd, bytes, sizeof bytes) > 0) {
        }
    }

    // Reads what the pipe holds and hands on every whole message: 1, 0 at its end, -1 on a fault.
    int Take(std::string& reason) {
        char block[65536];
        const ssize_t got = ::read(pipe_, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) return 1;
            reason = std::strerror(errno);
            return -1;
        }
        if (got == 0) return 0;
        messages_.Add(block, static_cast<size_t>(got));
        ImportMessage kind;
        std::string bytes;
        while (messages_.Next(kind, bytes)) {
            if (kind == ImportMessage::ConfineFailed) {
                confineFailed_ = true;
                reason = "it could not be confined: " + bytes;
            } else {
                onMessage_(kind, bytes);
            }
        }
        if (!messages_.Fault().empty()) {
            reason = messages_.Fault();
            return -1;
        }
        return 1;
    }

    int pipe_, wake_;
    const IsolationLimits& limits_;
    const MessageHandler& onMessage_;
    std::chrono::steady_clock::time_point deadline_;
    MessageReader messages_;
    bool confineFailed_ = false;
};

// The child's end, after the pipe has closed: waits for it (with the time still left), else kills it.
// childFd is the child's process descriptor (pidfd), readable once it has ended; -1 where the
// kernel has none, and the wait then looks again every few milliseconds.
int Reap(pid_t child, int childFd, bool kill, unsigned seconds, int wakeFd, rusage& usage) {
    if (!kill) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 1);
        for (;;) {
            int status = 0;
            const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
            if (done == child) return status;
            if (done < 0 && errno != EINTR) return -1;
            // A child that closed its pipe is ending: wait for its end, unless a close request comes.
            const auto now = std::chrono::steady_clock::now();
            if (CloseRequested() || now > deadline) break;
            const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
            pollfd fds[2] = {{wakeFd, POLLIN, 0}, {childFd, POLLIN, 0}};
            ::poll(fds, childFd >= 0 ? 2 : 1, childFd >= 0 ? static_cast<int>(left) : 5);
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    while (::wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR) return -1;
    return status;
}

std::string CannotStart(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

IsolatedEnd RunIsolated(const std::function<void(const SendToParent& send)>& work, const MessageHandler& onMessage,
                        const IsolationLimits& limits, std::string& reason) {
    int fds[2], wake[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        reason = CannotStart("no pipe to a process of its own");
        return IsolatedEnd::CouldNotStart;
    }
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        reason = CannotStart("no pipe to a process of its own");
        ::close(fds[0]);
        ::close(fds[1]);
        return IsolatedEnd::CouldNotStart;
    }
    const ProgramStart start(limits.program);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        reason = CannotStart("no process of its own");
        for (int fd : {fds[0], fds[1], wake[0], wake[1]}) ::close(fd);
        return IsolatedEnd::CouldNotStart;
    }
    if (child == 0) {
        ::close(fds[0]);
        ::close(wake[0]);
        ::close(wake[1]);
        RunChild(fds[1], parent, work, limits, start);
    }
    ::close(fds[1]);
    // The child's end as an event to wait for (Linux 5.3 and later).
    const int childFd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    SetCloseRequestWake(wake[1]);
    Watch watch(fds[0], wake[0], limits, onMessage);
    IsolatedEnd end = watch.Run(reason);
    rusage usage;
    std::memset(&usage, 0, sizeof usage);
    const int status = Reap(child, childFd, end != IsolatedEnd::Finished, limits.seconds, wake[0], usage);
    if (childFd >= 0) ::close(childFd);
    SetCloseRequestWake(-1);
    for (int fd : {fds[0], wake[0], wake[1]}) ::close(fd);
    if (end != IsolatedEnd::Finished) return end;
    if (status < 0) {
        reason = std::strerror(errno);
        return IsolatedEnd::Failed;
    }
    if (watch.ConfinementFailed()) return IsolatedEnd::Failed;
    const long long used = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec;
    if (WIFSIGNALED(status)) {
        // The processor-time limit ends the child with SIGXCPU, or SIGKILL past its hard limit.
        const int sig = WTERMSIG(status);
        if (limits.seconds > 0 && (sig == SIGXCPU || (sig == SIGKILL && used >= limits.seconds)))
            return IsolatedEnd::OutOfTime;
        if (CloseRequested()) return IsolatedEnd::Stopped;
        reason = "it crashed (" + SignalName(sig) + ")";
        return IsolatedEnd::Failed;
    }
    if (start.Wanted() && WIFEXITED(status) && WEXITSTATUS(status) == CannotRun) {
        reason = "the program " + limits.program.path + " could not be started";
        return IsolatedEnd::Failed;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        reason = "it ended early (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
        return IsolatedEnd::Failed;
    }
    return IsolatedEnd::Finished;
}
