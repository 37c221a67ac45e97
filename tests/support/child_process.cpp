// The tests' one runner of child processes.
#include "tests/support/child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/support/test_support.h"

namespace {

// Runs child processes for the tests, from the fork to the exit code and the logs. Start prepares
// the files, pipes, arguments and environment, then forks; the child rewires its descriptors and
// executes the program, while a feeder thread may write its input. Wait reaps the child and stores
// the code, so a positive pid_ with a negative exitCode_ means a child not yet reaped, which
// Start, Signal and Kill check first. A child ended by a signal gets 128 plus its number, 137 for
// SIGKILL.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// The child's environment: the test's own, without any display but the one asked for.
std::vector<std::string> ChildEnvironment(const std::string& display) {
    std::vector<std::string> env;
    // The compared prefixes include the equals sign, so a variable whose name merely begins with
    // DISPLAY is kept.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0)
            env.emplace_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

// The pointers lead into the strings of `words`, which must outlive them and stay unchanged. The
// closing null is how execvpe finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (done()) return true;
        // Asks once more after the deadline, so that a condition met during the last sleep still
        // counts.
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    // Empty entries, which in PATH stand for the current directory, are skipped.
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

ChildOptions InFolder(const std::string& dir, const std::string& log, const std::string& display) {
    ChildOptions options;
    options.cwd = options.logDir = dir;
    options.logName = log;
    options.display = display;
    return options;
}

ChildProcess::ChildProcess(const std::string& exe, const std::vector<std::string>& args, const ChildOptions& options) {
    std::vector<std::string> argv{exe};
    argv.insert(argv.end(), args.begin(), args.end());
    Start(argv, options);
}

// The order matters: ending the child closes its end of the pipe, so a feeder blocked in write
// fails and returns. Joining first could wait forever, and destroying a joinable thread would end
// the test program.
ChildProcess::~ChildProcess() {
    Kill();
    if (feeder_.joinable()) feeder_.join();
}

bool ChildProcess::Start(const std::vector<std::string>& argvWords, const ChildOptions& options) {
    if ((pid_ > 0 && exitCode_ < 0) || argvWords.empty()) return false;  // one child at a time
    // Assigning a new thread to feeder_ while the old one is still joinable would terminate the
    // program.
    if (feeder_.joinable()) feeder_.join();
    pid_ = -1;
    exitCode_ = -1;
    const std::string dir = options.logDir.empty() ? TempDirForTest() : options.logDir;
    out_ = dir + "/" + options.logName + ".out";
    err_ = dir + "/" + options.logName + ".err";
    // The feeder writes into a pipe that the program may close: that must fail the write, not end the test.
    if (options.input) signal(SIGPIPE, SIG_IGN);
    int in[2] = {-1, -1};
    // Close-on-exec keeps other children from holding the writing end, which would hide the end of
    // input from this program.
    if (options.input && pipe2(in, O_CLOEXEC) != 0) return false;
    int closedPipe[2] = {-1, -1};
    if (options.output == ChildOptions::ToClosedPipe) {
        if (pipe2(closedPipe, O_CLOEXEC) != 0) return false;
        // The reading end goes before the fork, so that nobody ever reads: the program's first write
        // fails with EPIPE however soon it comes.
        close(closedPipe[0]);
        closedPipe[0] = -1;
    }
    // Everything the child needs is made before the fork: it only calls the system after it (a feeder
    // thread of another child may hold the allocator's lock meanwhile).
    std::vector<std::string> argvCopy = argvWords, envWords = ChildEnvironment(options.display);
    const std::vector<char*> argv = Pointers(argvCopy), env = Pointers(envWords);
    const rlimit limit{static_cast<rlim_t>(options.memoryLimit), static_cast<rlim_t>(options.memoryLimit)};
    pid_ = fork();
    if (pid_ == 0) {
        // _exit skips the exit handlers and buffered output copied from the test. Failures in the
        // child show up as exit code 127, not as false from Start.
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(127);
        if (options.memoryLimit > 0) setrlimit(RLIMIT_AS, &limit);
        // The directory has already changed, so relative paths opened from here on are resolved
        // against cwd.
        const int stdinFd = options.input ? in[0] : open(options.stdinPath.c_str(), O_RDONLY);
        int stdoutFd = -1;
        switch (options.output) {
            case ChildOptions::ToFile: stdoutFd = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); break;
            case ChildOptions::ToClosedPipe: stdoutFd = closedPipe[1]; break;
            case ChildOptions::ToFullDevice: stdoutFd = open("/dev/full", O_WRONLY); break;
        }
        const int stderrFd = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (stdinFd < 0 || stdoutFd < 0 || stderrFd < 0) _exit(127);
        dup2(stdinFd, STDIN_FILENO);
        dup2(stdoutFd, STDOUT_FILENO);
        dup2(stderrFd, STDERR_FILENO);
        // Must follow the dup2 calls, since it closes the originals. keepFd is only spared here: a
        // close-on-exec flag on it would still close it at the exec.
        for (int fd = 3; fd < 256; ++fd)
            if (fd != options.keepFd) close(fd);
        // An ignored signal stays ignored across exec, so the parent's SIG_IGN has to be undone
        // here.
        signal(SIGPIPE, SIG_DFL);
        execvpe(argv[0], argv.data(), env.data());
        _exit(127);
    }
    if (closedPipe[1] >= 0) close(closedPipe[1]);
    if (options.input) {
        // If the test kept this reading end open, writes would not fail once the program is gone,
        // and the feeder would block on a full pipe.
        close(in[0]);
        const int fd = in[1];
        if (pid_ < 0) {
            close(fd);
            return false;
        }
        // The thread owns fd and its own copy of the input function, and touches no member. The
        // function runs beside the test's code, so data they share needs its own protection.
        feeder_ = std::thread([fd, input = options.input] {
            std::string chunk;
            while (input(chunk)) {
                const char* p = chunk.data();
                size_t left = chunk.size();
                // write may take only part of a chunk, so the rest is offered again; an empty
                // chunk just leads to the next one.
                while (left > 0) {
                    const ssize_t put = write(fd, p, left);
                    if (put <= 0) {
                        close(fd);
                        return;  // the program stopped reading
                    }
                    p += put;
                    left -= static_cast<size_t>(put);
                }
            }
            close(fd);
        });
    }
    return pid_ > 0;
}

int ChildProcess::Wait(int timeoutMs) {
    // Gives -1 when no child was started, and the stored code once it has been reaped, so waiting
    // again is harmless.
    if (pid_ <= 0 || exitCode_ >= 0) return exitCode_;
    int status = 0;
    if (timeoutMs < 0) {
        if (waitpid(pid_, &status, 0) != pid_) return -1;
    } else if (!WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeoutMs)) {
        return -1;
    }
    exitCode_ = ExitCodeOf(status);
    return exitCode_;
}

void ChildProcess::Signal(int signal) {
    // After reaping, the system may give the same pid to another process, so no signal is sent
    // then.
    if (pid_ > 0 && exitCode_ < 0) kill(pid_, signal);
}

void ChildProcess::Kill() {
    if (pid_ <= 0 || exitCode_ >= 0) return;
    kill(pid_, SIGKILL);
    Wait(-1);
}

std::string ChildProcess::Out() const { return ReadFileForTest(out_); }
std::string ChildProcess::Err() const { return ReadFileForTest(err_); }

RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd) {
    ChildOptions options;
    options.logDir = TempDirForTest();
    options.stdinPath = WriteFileForTest(options.logDir + "/stdin", input);
    options.cwd = cwd;
    ChildProcess child(exe, args, options);
    RunResult result;
    // There is no deadline here: a program that hangs holds up the test.
    result.exitCode = child.Wait(-1);
    result.out = child.Out();
    result.err = child.Err();
    return result;
}

RunResult RunTool(const std::vector<std::string>& argv, const std::string& display, int timeoutMs) {
    ChildOptions options;
    options.display = display;
    ChildProcess child;
    RunResult result;
    if (!child.Start(argv, options)) return result;
    result.exitCode = child.Wait(timeoutMs);
    // Does nothing if the tool has ended. After a timeout it stops the tool before the logs are
    // read, and the result keeps -1 rather than 137.
    child.Kill();
    result.out = child.Out();
    result.err = child.Err();
    return result;
}

std::function<bool(std::string&)> RepeatedInput(const std::string& text, long long total) {
    // Copies of the returned function share this count, so options used for a second child go on
    // where the first stopped.
    auto left = std::make_shared<long long>(total);
    // `text` must not be empty, or the block would never grow to its 65536 bytes.
    std::string block;
    while (block.size() < (1u << 16)) block += text;
    return [left, block](std::string& chunk) {
        if (*left <= 0) return false;
        // With a 10-byte text the block has 65540 bytes, so a total of 100000 comes as chunks of
        // 65540 and 34460.
        chunk = block.substr(0, static_cast<size_t>(std::min<long long>(*left, static_cast<long long>(block.size()))));
        *left -= static_cast<long long>(chunk.size());
        return true;
    };
}

long long OpenFileOffset(pid_t pid, const std::string& path) {
    const std::string fdDir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(fdDir.c_str());
    if (dir == nullptr) return -1;
    long long offset = -1;
    while (dirent* entry = readdir(dir)) {
        char target[PATH_MAX];
        const ssize_t n = readlink((fdDir + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        // readlink adds no terminating zero, hence the explicit length. The link holds an absolute
        // path, so `path` must be given in that form; entries that are not links fail and are
        // skipped.
        if (n <= 0 || std::string(target, static_cast<size_t>(n)) != path) continue;
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + entry->d_name);
        std::string key;
        long long value = 0;
        while (info >> key >> value)
            if (key == "pos:") offset = value;
    }
    closedir(dir);
    // If several descriptors have the file open, the last one listed wins.
    return offset;
}
