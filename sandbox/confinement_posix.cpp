// Confinement with the kernel's own means: descriptors closed, capabilities dropped, not dumpable,
// no core file, PR_SET_NO_NEW_PRIVS, Landlock rules (reads beneath one folder only) and a seccomp
// filter (libseccomp) whose every system call not listed fails with "operation not permitted".
#include "sandbox/confinement.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sandbox/sanitizers.h"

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
// a terminal or a file, and no other file can take those numbers. A sanitizer build keeps standard
// error: the sanitizer's report of a fault in the confined process is what it is built for.
bool NullStandardFiles(int keepFd, std::string& reason) {
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) {
        reason = Why("/dev/null", errno);
        return false;
    }
    for (int fd = 0; fd <= (Sanitized ? 1 : 2); ++fd)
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
    void Allow(int call, scmp_arg_cmp first, scmp_arg_cmp second) {
        const int done = ::seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 2, first, second);
        if (done != 0 && done != -EDOM && failure == 0) failure = done;
    }
    void Refuse(int call, int error) {
        const int done = ::seccomp_rule_add(ctx, SCMP_ACT_ERRNO(static_cast<uint32_t>(error)), call, 0);
        if (done != 0 && done != -EDOM && failure == 0) failure = done;
    }
};

bool LoadFilter(int keepFd, bool landlocked, std::string& reason) {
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
                     SCMP_SYS(getdents64), SCMP_SYS(access), SCMP_SYS(faccessat), SCMP_SYS(faccessat2)})
        f.Allow(call);
    // openat2 carries its flags in memory, out of the filter's sight: it is allowed only where
    // Landlock keeps every open read only and beneath the folder. Elsewhere it fails as a kernel
    // without it does, and the caller opens with openat.
    if (landlocked)
        f.Allow(SCMP_SYS(openat2));
    else
        f.Refuse(SCMP_SYS(openat2), ENOSYS);
    // Descriptor flags and status flags only: no owner, no signal, no lease, no O_ASYNC (each of
    // which lets the kernel signal a process of the caller's choice).
    for (scmp_datum_t command : {F_GETFD, F_SETFD, F_GETFL, F_DUPFD_CLOEXEC})
        f.Allow(SCMP_SYS(fcntl), SCMP_A1(SCMP_CMP_EQ, command));
    f.Allow(SCMP_SYS(fcntl), SCMP_A1(SCMP_CMP_EQ, F_SETFL), SCMP_A2(SCMP_CMP_MASKED_EQ, O_ASYNC, 0));
    // Writing to the pipe, and to descriptors made from now on: pipes (the sanitizers test memory
    // through one), /dev/null and read-only files, as nothing can be opened for writing. Standard
    // output and error stay closed to writes, but standard error in a sanitizer build.
    const scmp_datum_t firstWritten = static_cast<scmp_datum_t>(Sanitized ? 2 : keepFd);
    f.Allow(SCMP_SYS(write), SCMP_A0(SCMP_CMP_GE, firstWritten));
    f.Allow(SCMP_SYS(writev), SCMP_A0(SCMP_CMP_GE, firstWritten));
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

// Gives the descriptors the numbers 3, 4, ... in order (close-on-exec), closing their old numbers.
bool Renumber(int* const* fds, int count, std::string& reason) {
    constexpr int Above = 100;  // moved out of the way first, so that no move overwrites another
    int moved[3];
    for (int i = 0; i < count; ++i) {
        moved[i] = ::fcntl(*fds[i], F_DUPFD_CLOEXEC, Above);
        if (moved[i] < 0) {
            reason = Why("the kept descriptors", errno);
            return false;
        }
        if (*fds[i] > 2) ::close(*fds[i]);
    }
    for (int i = 0; i < count; ++i) {
        if (::dup3(moved[i], 3 + i, O_CLOEXEC) < 0) {
            reason = Why("the kept descriptors", errno);
            return false;
        }
        ::close(moved[i]);
        *fds[i] = 3 + i;
    }
    return true;
}

// No capability left in any set, none to get back (the bounding set emptied where that is
// allowed, the ambient set cleared): a root importer holds no more rights than a user's.
bool DropCapabilities(std::string& reason) {
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    for (int cap = 0; cap <= 63; ++cap)
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno == EINVAL) break;  // past the last one
    __user_cap_header_struct head = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    if (::syscall(SYS_capset, &head, none) != 0) {
        reason = Why("capabilities", errno);
        return false;
    }
    return true;
}

// Landlock, with the structures and rights of its later versions spelled out here, so that an
// older header builds it too.
constexpr uint64_t LandlockFsRights[] = {
    0x1FFF,  // version 1: execute, write, read, read folder, remove, make each kind of file
    1u << 13,  // 2: refer (link or rename across folders)
    1u << 14,  // 3: truncate
    0,       // 4: (network rights)
    1u << 15,  // 5: device ioctl
};
constexpr uint64_t LandlockRead = (1u << 2) | (1u << 3);  // read a file, read a folder
constexpr uint64_t LandlockNetRights = 0x3;                // version 4: bind and connect TCP
constexpr uint64_t LandlockScopes = 0x3;                   // version 6: abstract sockets, signals

struct LandlockRuleset {
    uint64_t fs, net, scoped;
};
struct __attribute__((packed)) LandlockBeneath {
    uint64_t allowed;
    int32_t parentFd;
};

long LandlockVersion() {
#ifdef SYS_landlock_create_ruleset
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1u /* LANDLOCK_CREATE_RULESET_VERSION */);
#else
    errno = ENOSYS;
    return -1;
#endif
}

// Reads beneath the folder and nothing else of the file system; from version 4 no TCP, from
// version 6 no signal to a process outside the confinement. Sets `applied`; a kernel without
// Landlock leaves the other steps to hold alone.
bool ApplyLandlock(int folderFd, bool& applied, std::string& reason) {
    applied = false;
    const long version = folderFd >= 0 ? LandlockVersion() : 0;
    if (version < 1) return true;
#ifdef SYS_landlock_create_ruleset
    LandlockRuleset rules = {0, 0, 0};
    for (long v = 1; v <= version && v <= 5; ++v) rules.fs |= LandlockFsRights[v - 1];
    size_t size = sizeof rules.fs;
    if (version >= 4) {
        rules.net = LandlockNetRights;
        size = offsetof(LandlockRuleset, scoped);
    }
    if (version >= 6) {
        rules.scoped = LandlockScopes;
        size = sizeof rules;
    }
    const int ruleset = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &rules, size, 0));
    if (ruleset < 0) {
        reason = Why("Landlock", errno);
        return false;
    }
    const LandlockBeneath beneath = {LandlockRead, folderFd};
    bool done = ::syscall(SYS_landlock_add_rule, ruleset, 1 /* LANDLOCK_RULE_PATH_BENEATH */, &beneath, 0) == 0;
    done = done && ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    const int error = errno;
    ::close(ruleset);
    if (!done) {
        reason = Why("Landlock", error);
        return false;
    }
    applied = true;
#else
    (void)folderFd;
    (void)reason;
#endif
    return true;
}

}  // namespace

bool ConfineToReading(int& keepFd, std::string& reason, const ReadFolder& folder) {
    if (keepFd < 0) {
        reason = "no pipe";
        return false;
    }
    // The pipe becomes descriptor 3 and the folder's and model's follow it, so that every
    // descriptor made later has a higher number.
    ReadFolder kept = folder;
    int* fds[3] = {&keepFd, nullptr, nullptr};
    int count = 1;
    if (kept.modelFd >= 0) fds[count++] = &kept.modelFd;
    if (kept.folderFd >= 0) fds[count++] = &kept.folderFd;
    const bool inPlace = keepFd == 3 && (count < 2 || *fds[1] == 4) && (count < 3 || *fds[2] == 5);
    if (!inPlace && !Renumber(fds, count, reason)) return false;
    if (!NullStandardFiles(keepFd, reason)) return false;
    CloseRange(static_cast<unsigned>(3 + count), ~0u);
    // Not dumpable: no core file, and no other process of the user may read its memory or trace it.
    const rlimit noCore = {0, 0};
    if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        reason = Why("no core file", errno);
        return false;
    }
    if (!DropCapabilities(reason)) return false;
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        reason = Why("no new rights", errno);
        return false;
    }
    bool landlocked = false;
    // Under qemu-user Landlock may reach the kernel or not; where it is there but cannot be set
    // up for the emulated process, that run goes on without it, as without the filter.
    if (!ApplyLandlock(kept.folderFd, landlocked, reason)) {
        if (!SystemCallFilterLeftOut()) return false;
        reason.clear();
    }
    if (LoadFilter(keepFd, landlocked, reason)) return true;
    // Deliberate: qemu-user refuses every system-call filter (it would judge the emulator's own
    // calls to the host), so the ARM64 test run under qemu goes on with the other steps alone. Only
    // a filter that could not be loaded is left out that way: where the kernel takes the filter,
    // the variable changes nothing.
    if (!SystemCallFilterLeftOut()) return false;
    reason.clear();
    return true;
}

bool LandlockAvailable() { return LandlockVersion() >= 1; }

bool SystemCallFilterLeftOut() {
    const char* value = std::getenv("VELARO_EMULATED");
    return value != nullptr && std::strcmp(value, "1") == 0;
}
