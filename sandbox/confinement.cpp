// Confinement with the system's own means: descriptors closed, PR_SET_NO_NEW_PRIVS and a seccomp
// filter (libseccomp) whose every system call not listed fails with "operation not permitted".
#include "sandbox/confinement.h"

#ifdef __EMSCRIPTEN__
// The browser runs the import in the page's frame (sandbox/isolated.cpp), never in a process to confine.
bool ConfineToReading(int&, std::string& reason) {
    reason = "no process to confine in the browser";
    return false;
}
bool SystemCallFilterLeftOut() { return true; }
#else

#include <fcntl.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string Why(const char* step, int error) { return std::string(step) + ": " + std::strerror(error); }

// Closes every descriptor from `from` to `to` (inclusive).
void CloseRange(unsigned from, unsigned to) {
    if (from > to) return;
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, from, to, 0) == 0) return;
#endif
    // Without close_range: one by one, up to the descriptor limit.
    rlimit limit;
    unsigned last = to;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur - 1 < last)
        last = static_cast<unsigned>(limit.rlim_cur - 1);
    for (unsigned fd = from; fd <= last && fd >= from; ++fd) ::close(static_cast<int>(fd));
}

// Standard input, output and error on /dev/null: nothing the confined process writes there reaches
// a terminal or a file, and no other file can take those numbers.
bool NullStandardFiles(int keepFd, std::string& reason) {
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) {
        reason = Why("/dev/null", errno);
        return false;
    }
    for (int fd = 0; fd <= 2; ++fd)
        if (fd != keepFd && fd != null && ::dup2(null, fd) < 0) {
            reason = Why("/dev/null", errno);
            return false;
        }
    if (null > 2) ::close(null);
    return true;
}

struct Filter {
    scmp_filter_ctx ctx;
    int failure = 0;

    void Allow(int call) {
        const int done = ::seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 0);
        // A call this architecture does not have needs no rule.
        if (done != 0 && done != -EDOM && failure == 0) failure = done;
    }
    void Allow(int call, scmp_arg_cmp condition) {
        const int done = ::seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 1, condition);
        if (done != 0 && done != -EDOM && failure == 0) failure = done;
    }
};

bool LoadFilter(int keepFd, std::string& reason) {
    Filter f{::seccomp_init(SCMP_ACT_ERRNO(EPERM))};
    if (f.ctx == nullptr) {
        reason = "seccomp: cannot make a filter";
        return false;
    }
    // Opening for reading only: no write access, no creation, no truncation.
    const scmp_datum_t writeFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
    f.Allow(SCMP_SYS(openat), SCMP_A2(SCMP_CMP_MASKED_EQ, writeFlags, 0));
    f.Allow(SCMP_SYS(open), SCMP_A1(SCMP_CMP_MASKED_EQ, writeFlags, 0));
    // Reading and asking about files and folders.
    for (int call : {SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(preadv), SCMP_SYS(lseek),
                     SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(stat), SCMP_SYS(lstat), SCMP_SYS(newfstatat),
                     SCMP_SYS(statx), SCMP_SYS(readlink), SCMP_SYS(readlinkat), SCMP_SYS(getcwd),
                     SCMP_SYS(getdents64), SCMP_SYS(fcntl), SCMP_SYS(access), SCMP_SYS(faccessat),
                     SCMP_SYS(faccessat2)})
        f.Allow(call);
    // Writing to the pipe, and to descriptors made from now on: pipes (the sanitizers test memory
    // through one), /dev/null and read-only files, as nothing can be opened for writing. Standard
    // output and error stay closed to writes.
    f.Allow(SCMP_SYS(write), SCMP_A0(SCMP_CMP_GE, static_cast<scmp_datum_t>(keepFd)));
    f.Allow(SCMP_SYS(writev), SCMP_A0(SCMP_CMP_GE, static_cast<scmp_datum_t>(keepFd)));
    f.Allow(SCMP_SYS(pipe2));
    f.Allow(SCMP_SYS(pipe));
    // Memory, never executable.
    f.Allow(SCMP_SYS(mmap), SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
    f.Allow(SCMP_SYS(mprotect), SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
    for (int call : {SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise)}) f.Allow(call);
    // The process's own running: clocks, locks, signals to itself, its end.
    for (int call : {SCMP_SYS(futex), SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(rt_sigreturn),
                     SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigaction), SCMP_SYS(sigaltstack), SCMP_SYS(getpid),
                     SCMP_SYS(gettid), SCMP_SYS(getppid), SCMP_SYS(clock_gettime), SCMP_SYS(gettimeofday),
                     SCMP_SYS(time), SCMP_SYS(sched_yield), SCMP_SYS(getrandom), SCMP_SYS(getrusage)})
        f.Allow(call);
    // abort() and raise() signal the process itself.
    f.Allow(SCMP_SYS(tgkill), SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(::getpid())));
    // Reading a limit (never setting one).
    f.Allow(SCMP_SYS(prlimit64), SCMP_A2(SCMP_CMP_EQ, 0));
    if (f.failure != 0) {
        ::seccomp_release(f.ctx);
        reason = Why("seccomp", -f.failure);
        return false;
    }
    const int loaded = ::seccomp_load(f.ctx);
    ::seccomp_release(f.ctx);
    if (loaded != 0) {
        reason = Why("seccomp", -loaded);
        return false;
    }
    return true;
}

}  // namespace

bool ConfineToReading(int& keepFd, std::string& reason) {
    constexpr int Kept = 3;
    if (keepFd < 0) {
        reason = "no pipe";
        return false;
    }
    // The pipe becomes descriptor 3, so that every descriptor made later has a higher number.
    if (keepFd != Kept) {
        if (::dup3(keepFd, Kept, O_CLOEXEC) < 0) {
            reason = Why("the pipe", errno);
            return false;
        }
        if (keepFd > 2) ::close(keepFd);
        keepFd = Kept;
    }
    if (!NullStandardFiles(keepFd, reason)) return false;
    CloseRange(Kept + 1, ~0u);
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        reason = Why("no new rights", errno);
        return false;
    }
    if (LoadFilter(keepFd, reason)) return true;
    // Deliberate: qemu-user refuses every system-call filter (it would judge the emulator's own
    // calls to the host), so the ARM64 test run under qemu goes on with the other steps alone. Only
    // a filter that could not be loaded is left out that way: where the kernel takes the filter,
    // the variable changes nothing.
    if (!SystemCallFilterLeftOut()) return false;
    reason.clear();
    return true;
}

bool SystemCallFilterLeftOut() {
    const char* value = std::getenv("VELARO_EMULATED");
    return value != nullptr && std::strcmp(value, "1") == 0;
}
#endif
