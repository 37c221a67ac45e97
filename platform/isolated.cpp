// A child process with a pipe back to the parent: messages framed as kind, 32-bit length, bytes.
#include "platform/isolated.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A pipe may take fewer bytes than offered, so the loop goes on after the part that went: of 10
// bytes with 4 taken, the next write starts at byte 4 with 6 left.
bool WriteAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(fd, data, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

// Reads exactly n bytes; false at the end of the pipe or on an error.
bool ReadAll(int fd, char* data, size_t n) {
    while (n > 0) {
        const ssize_t got = ::read(fd, data, n);
        if (got < 0 && errno == EINTR) continue;
        // Zero means that no write end is open any more, so the rest can never come.
        if (got <= 0) return false;
        data += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// Lower case because the name stands inside a sentence: "Segmentation fault" becomes "segmentation
// fault".
std::string SignalName(int signal) {
    const char* name = strsignal(signal);
    std::string text = name != nullptr ? name : "signal " + std::to_string(signal);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool RunIsolated(const std::function<void(const SendToParent& send)>& work,
                 const std::function<void(char kind, const std::string& bytes)>& onMessage, std::string& reason) {
    int fds[2];
    // Without a pipe, work runs in this process and its messages go straight to onMessage.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        work([&](char kind, const std::string& bytes) { onMessage(kind, bytes); });
        return true;
    }
    // Text still buffered at the fork would exist in both processes and could come out twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        work([&](char kind, const std::string& bytes) { onMessage(kind, bytes); });
        return true;
    }
    if (child == 0) {
        ::close(fds[0]);
        ::signal(SIGPIPE, SIG_IGN);
        // Once a send fails, later messages are skipped, since the parent could no longer tell
        // where one starts; work still runs to its end.
        bool sent = true;
        work([&](char kind, const std::string& bytes) {
            char head[5] = {kind, 0, 0, 0, 0};
            const uint32_t n = static_cast<uint32_t>(bytes.size());
            // Both ends are the same program, so the length travels in the machine's own byte
            // order. A 3-byte message takes 8 bytes in the pipe.
            std::memcpy(head + 1, &n, 4);
            sent = sent && WriteAll(fds[1], head, 5) && WriteAll(fds[1], bytes.data(), bytes.size());
        });
        // No exit handlers: they belong to the parent (its window, its files).
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    // Reading comes before waitpid: a child blocked on a full pipe would never end. The loop ends
    // only because the parent closed its own write end first.
    for (;;) {
        char head[5];
        if (!ReadAll(fds[0], head, 5)) break;
        uint32_t n = 0;
        std::memcpy(&n, head + 1, 4);
        std::string bytes(n, '\0');
        // A message cut short is dropped, not handed on; the child's status below then gives the
        // reason.
        if (!ReadAll(fds[0], &bytes[0], n)) break;
        onMessage(head[0], bytes);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) {
            reason = std::strerror(errno);
            return false;
        }
    if (WIFSIGNALED(status)) {
        reason = "it crashed (" + SignalName(WTERMSIG(status)) + ")";
        return false;
    }
    // Status 1 is also what the child returns when a send failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        reason = "it ended early (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
        return false;
    }
    return true;
}
