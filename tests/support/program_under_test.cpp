// Child processes for the tests: pipes, limits and signals.
#include "tests/support/program_under_test.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/support/test_support.h"

namespace {
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

ProgramUnderTest::ProgramUnderTest(const std::string& exe, const std::vector<std::string>& args, const ProgramOptions& options)
    : dir_(TempDirForTest()) {
    // The feeder writes into a pipe that the program may close: that must fail the write, not end the test.
    signal(SIGPIPE, SIG_IGN);
    int in[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of the program once it starts. If it inherited the
    // write end of its own input, it would never see the end of that input. When a pipe cannot be
    // made, pid_ stays -1 and Wait returns -1 at once.
    if (options.input && pipe2(in, O_CLOEXEC) != 0) return;
    int closedPipe[2] = {-1, -1};
    if (options.output == ProgramOptions::ToClosedPipe && pipe2(closedPipe, O_CLOEXEC) != 0) return;
    const std::string out = dir_ + "/stdout", err = dir_ + "/stderr";
    // Everything the child needs is made before the fork: it only calls the system after it.
    std::vector<char*> argv;
    // execv takes non-const pointers. They point into exe and args, whose bytes the fork copies
    // into the child along with everything else.
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // _exit leaves without running the test program's exit handlers or flushing its copied
        // stdio buffers. 127 is the code a shell gives for a command it cannot run, and Wait
        // returns it.
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(127);
        if (options.memoryLimit > 0) {
            // Set in the child, so the test process keeps its own limit. Soft and hard limits are
            // equal, which stops an unprivileged program from raising its own.
            const rlimit limit{static_cast<rlim_t>(options.memoryLimit), static_cast<rlim_t>(options.memoryLimit)};
            setrlimit(RLIMIT_AS, &limit);
        }
        // The chdir came first, so a relative stdinPath, like a relative exe, is looked up from
        // options.cwd.
        const int stdinFd = options.input ? in[0] : open(options.stdinPath.c_str(), O_RDONLY);
        int stdoutFd = -1;
        switch (options.output) {
            case ProgramOptions::ToFile: stdoutFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); break;
            // The child drops its copy of the read end, as the parent does below. A single reader
            // left open would let the writes succeed.
            case ProgramOptions::ToClosedPipe: stdoutFd = closedPipe[1]; close(closedPipe[0]); break;
            case ProgramOptions::ToFullDevice: stdoutFd = open("/dev/full", O_WRONLY); break;
        }
        const int stderrFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (stdinFd < 0 || stdoutFd < 0 || stderrFd < 0) _exit(127);
        // The copies made by dup2 do not carry close-on-exec, so descriptors 0, 1 and 2 outlive
        // execv even when they come from a pipe.
        dup2(stdinFd, STDIN_FILENO);
        dup2(stdoutFd, STDOUT_FILENO);
        dup2(stderrFd, STDERR_FILENO);
        // The program starts with the signal dispositions a shell would give it.
        signal(SIGPIPE, SIG_DFL);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    if (closedPipe[0] >= 0) {
        close(closedPipe[0]);  // nobody reads: the program's first write fails with EPIPE
        close(closedPipe[1]);
    }
    if (options.input) {
        // With the parent's read end closed, the program holds the only one. When it ends, a
        // blocked write fails instead of hanging the feeder.
        close(in[0]);
        const int fd = in[1];
        // The thread gets its own copy of the input function, because options may be a temporary
        // that is gone once the constructor returns.
        feeder_ = std::thread([fd, input = options.input] {
            std::string chunk;
            while (input(chunk)) {
                const char* p = chunk.data();
                size_t left = chunk.size();
                while (left > 0) {
                    // A pipe may take less than it is offered: if 4096 of 65536 bytes go in, the
                    // next turn offers the remaining 61440.
                    const ssize_t put = write(fd, p, left);
                    if (put <= 0) {
                        close(fd);
                        return;  // the program stopped reading
                    }
                    p += put;
                    left -= static_cast<size_t>(put);
                }
            }
            // Closing the only write end is what gives the program its end of input.
            close(fd);
        });
    }
}

ProgramUnderTest::~ProgramUnderTest() {
    // Wait(0) looks once. A program still running is killed and then reaped, so no zombie stays
    // behind. The join comes last because a feeder blocked on a full pipe is released only when
    // the program's read end closes.
    if (Wait(0) < 0 && pid_ > 0) {
        kill(pid_, SIGKILL);
        Wait();
    }
    if (feeder_.joinable()) feeder_.join();
}

int ProgramUnderTest::Wait(int timeoutMs) {
    // A child can be reaped only once, so the stored code answers later calls.
    if (pid_ <= 0 || exitCode_ >= 0) return exitCode_;
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeoutMs);
    if (!ended) return -1;
    // A normal exit gives 0 to 255; a program ended by SIGKILL, signal 9, gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
}

void ProgramUnderTest::Signal(int signal) {
    // After the child is reaped its number may belong to another process, so nothing is sent once
    // an exit code is stored.
    if (pid_ > 0 && exitCode_ < 0) kill(pid_, signal);
}

std::string ProgramUnderTest::Out() const { return ReadWhole(dir_ + "/stdout"); }
std::string ProgramUnderTest::Err() const { return ReadWhole(dir_ + "/stderr"); }

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The condition is tested before the deadline, so a timeout of 0 still gets one look,
        // which Wait(0) relies on.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::function<bool(std::string&)> RepeatedInput(const std::string& text, long long total) {
    // Copying a std::function copies its captures. The shared counter makes all copies of one
    // feeder use up the same total.
    auto left = std::make_shared<long long>(total);
    std::string block;
    while (block.size() < (1u << 16)) block += text;
    return [left, block](std::string& chunk) {
        if (*left <= 0) return false;
        // A block holds whole repeats, so consecutive blocks join without a seam. A 3-byte text
        // gives blocks of 65538 bytes, and a total of 100000 comes out as 65538 and then 34462.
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
        // readlink adds no terminating zero, so the length it returns bounds the text. It fails on
        // the entries "." and "..", which are skipped.
        const ssize_t n = readlink((fdDir + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0 || std::string(target, static_cast<size_t>(n)) != path) continue;
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + entry->d_name);
        std::string key;
        long long value = 0;
        // Reads pairs of a label and a number until one does not parse. If several descriptors
        // have the path open, the last one visited decides.
        while (info >> key >> value)
            if (key == "pos:") offset = value;
    }
    closedir(dir);
    return offset;
}
