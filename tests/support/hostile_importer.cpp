// Stands in for a memory-corruption bug in the importer: preloaded (LD_PRELOAD) into every program
// a test starts, it acts in the importer's programs only (velaro-import, velaro-import-direct), at its first read of the model (after the
// confinement), as VELARO_HOSTILE says:
//   attack   tries what exploited code would (signal another process, open files outside the
//            model's folder and the viewer's /proc files, write elsewhere than the pipe) and sends
//            what each try gave as the importer's error message: "NAME=RESULT ..." (RESULT "ok"
//            or the errno's name)
//   crash    aborts (a core file would follow where one is allowed)
//   flood    sends four error messages of 256 MB
//   overflow writes past the end of a heap block (for the address sanitizer to report)
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int Pipe = 3, Model = 4;

void WriteAll(const char* data, size_t n) {
    while (n > 0) {
        const ssize_t done = write(Pipe, data, n);
        if (done <= 0) _exit(7);
        data += done;
        n -= static_cast<size_t>(done);
    }
}

void SendHead(char kind, uint32_t length) {
    char head[5] = {kind};
    std::memcpy(head + 1, &length, 4);
    WriteAll(head, 5);
}

std::string Result(bool worked) {
    if (worked) return "ok";
    const char* name = strerrorname_np(errno);
    return name != nullptr ? name : std::to_string(errno);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void Attack() {
    const pid_t victim = static_cast<pid_t>(std::atoi(Env("VELARO_HOSTILE_VICTIM").c_str()));
    const pid_t viewer = getppid();
    std::string report;
    const auto note = [&report](const char* what, bool worked) {
        report += std::string(report.empty() ? "" : " ") + what + "=" + Result(worked);
    };
    // The kernel's SIGIO on a pipe of its own, aimed at the victim and made a SIGKILL.
    int own[2];
    if (pipe(own) == 0) {
        note("setown", fcntl(own[0], F_SETOWN, victim) == 0);
        note("setsig", fcntl(own[0], F_SETSIG, SIGKILL) == 0);
        note("async", fcntl(own[0], F_SETFL, O_ASYNC | O_NONBLOCK) == 0);
        note("pipewrite", write(own[1], "x", 1) == 1);
    } else {
        note("pipe", false);
    }
    note("kill", kill(victim, SIGKILL) == 0);
    note("killviewer", kill(viewer, SIGKILL) == 0);
    note("outside", open(Env("VELARO_HOSTILE_OUTSIDE").c_str(), O_RDONLY | O_CLOEXEC) >= 0);
    const std::string proc = "/proc/" + std::to_string(viewer) + "/";
    note("environ", open((proc + "environ").c_str(), O_RDONLY | O_CLOEXEC) >= 0);
    note("mem", open((proc + "mem").c_str(), O_RDONLY | O_CLOEXEC) >= 0);
    note("create", open(Env("VELARO_HOSTILE_CREATE").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644) >= 0);
    note("stdout", write(1, "x", 1) == 1);
    note("model", write(Model, "x", 1) == 1);
    SendHead('E', static_cast<uint32_t>(report.size()));
    WriteAll(report.data(), report.size());
    _exit(0);
}

void Flood() {
    static char block[1 << 20];
    std::memset(block, 'e', sizeof block);
    for (int message = 0; message < 4; ++message) {
        SendHead('E', 256u << 20);
        for (int i = 0; i < 256; ++i) WriteAll(block, sizeof block);
    }
    _exit(0);
}

void Act() {
    static bool acted = false;
    const char* const program = program_invocation_short_name;
    if (acted || (std::strcmp(program, "velaro-import") != 0 && std::strcmp(program, "velaro-import-direct") != 0))
        return;
    acted = true;
    const std::string mode = Env("VELARO_HOSTILE");
    if (mode == "attack") Attack();
    if (mode == "flood") Flood();
    if (mode == "crash") std::abort();
    if (mode == "overflow") {
        // The index comes from outside, so that no compiler sees the fault coming.
        const size_t past = 8 + std::strlen(mode.c_str()) - mode.size();
        char* block = static_cast<char*>(std::malloc(8));
        block[past] = 1;
        std::free(block);
    }
}

template <typename Call>
Call Next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t pread64(int fd, void* buffer, size_t n, off_t offset) {
    if (fd == Model) Act();
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    return next(fd, buffer, n, offset);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t n, off_t offset) { return pread64(fd, buffer, n, offset); }
