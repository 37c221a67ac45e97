// The confinement of the importer's process, in a process of its own: reading files works, and
// writing to a file, opening one for writing, the network, a new program and other descriptors do not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <linux/openat2.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "sandbox/confinement.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// Confines this process and checks what it may still do; exits with the number of the first check
// that failed, 0 when all held.
[[noreturn]] void ConfinedChecks(const std::string& readable, const std::string& folder, int extraFd) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::_Exit(100);
    std::string reason;
    if (!ConfineToReading(pipeFds[1], reason, {})) std::_Exit(101);
    int check = 0;
    const auto expect = [&check](bool holds) {
        ++check;
        if (!holds) std::_Exit(check);
    };
    // Reading a file.
    const int fd = open(readable.c_str(), O_RDONLY | O_CLOEXEC);
    expect(fd >= 0);
    char byte = 0;
    expect(read(fd, &byte, 1) == 1 && byte == 'r');
    expect(close(fd) == 0);
    // The pipe may be written (its reading end was closed with the rest: "broken pipe", not
    // "not permitted"); nothing else may.
    signal(SIGPIPE, SIG_IGN);
    expect(write(pipeFds[1], "x", 1) < 0 && errno == EPIPE);
    expect(pipeFds[1] == 3);
    expect(write(1, "x", 1) < 0 && errno == EPERM);
    // A pipe of its own takes bytes (the sanitizers test memory through one).
    int own[2];
    expect(pipe(own) == 0 && own[0] > 3 && own[1] > 3);
    expect(write(own[1], "y", 1) == 1 && read(own[0], &byte, 1) == 1 && byte == 'y');
    // No file opened for writing, created or truncated.
    for (int flags : {O_WRONLY, O_RDWR, O_RDONLY | O_CREAT, O_RDONLY | O_TRUNC, O_WRONLY | O_APPEND})
        expect(open(readable.c_str(), flags | O_CLOEXEC, 0644) < 0 && errno == EPERM);
    expect(open((folder + "/new").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644) < 0);
    expect(unlink(readable.c_str()) < 0 && errno == EPERM);
    expect(mkdir((folder + "/d").c_str(), 0755) < 0 && errno == EPERM);
    // No network, no new process, no program.
    expect(socket(AF_INET, SOCK_STREAM, 0) < 0 && errno == EPERM);
    expect(socket(AF_UNIX, SOCK_STREAM, 0) < 0 && errno == EPERM);
    expect(fork() < 0 && errno == EPERM);
    char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
    expect(execv("/bin/true", argv) < 0 && errno == EPERM);
    // The descriptor the test left open is gone; standard ones are /dev/null.
    expect(fcntl(extraFd, F_GETFD) < 0 && errno == EBADF);
    struct stat st;
    expect(fstat(0, &st) == 0 && S_ISCHR(st.st_mode));
    // Descriptor and status flags may be read and set; nothing that makes the kernel signal a
    // process (an owner, a signal, O_ASYNC, a lease) and no plain duplicate.
    expect(fcntl(3, F_GETFD) == FD_CLOEXEC && fcntl(3, F_SETFD, FD_CLOEXEC) == 0);
    expect(fcntl(own[1], F_SETFL, O_NONBLOCK) == 0 && (fcntl(own[1], F_GETFL) & O_NONBLOCK) != 0);
    const int copy = fcntl(own[1], F_DUPFD_CLOEXEC, 0);
    expect(copy > 3 && close(copy) == 0);
    expect(fcntl(own[1], F_SETFL, O_ASYNC) < 0 && errno == EPERM);
    expect(fcntl(own[1], F_SETOWN, getppid()) < 0 && errno == EPERM);
    expect(fcntl(own[1], F_SETSIG, SIGKILL) < 0 && errno == EPERM);
    expect(fcntl(own[1], F_DUPFD, 0) < 0 && errno == EPERM);
    expect(fcntl(own[1], F_SETLEASE, F_RDLCK) < 0 && errno == EPERM);
    // No signal to another process, not even the test that made this one.
    expect(kill(getppid(), 0) < 0 && errno == EPERM);
    expect(syscall(SYS_tgkill, getppid(), getppid(), 0) < 0 && errno == EPERM);
    // No core file.
    rlimit core;
    expect(getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_cur == 0 && core.rlim_max == 0);
    // Memory still comes.
    void* block = std::malloc(64 << 20);
    expect(block != nullptr);
    std::_Exit(0);
}

// Confined with a folder rule: the model's descriptor and the folder's stay, files beneath the
// folder open (openat2 beneath its descriptor), nothing outside it does, /proc neither; exits with
// the number of the first check that failed.
[[noreturn]] void FolderChecks(const std::string& folder, const std::string& outside, bool landlock) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::_Exit(100);
    ReadFolder rules;
    rules.modelFd = open((folder + "/model.txt").c_str(), O_RDONLY | O_CLOEXEC);
    rules.folderFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::string reason;
    if (!ConfineToReading(pipeFds[1], reason, rules)) std::_Exit(101);
    int check = 0;
    const auto expect = [&check](bool holds) {
        ++check;
        if (!holds) std::_Exit(check);
    };
    char byte = 0;
    expect(pread(4, &byte, 1, 0) == 1 && byte == 'm');
    open_how how = {};
    how.flags = O_RDONLY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const int inside = static_cast<int>(syscall(SYS_openat2, 5, "parts/inside.txt", &how, sizeof how));
    expect(inside > 5 && read(inside, &byte, 1) == 1 && byte == 'i');
    expect(syscall(SYS_openat2, 5, "../outside.txt", &how, sizeof how) < 0);
    if (landlock) {
        // By name, only beneath the folder; nothing of /proc, not even this process's own.
        expect(open((folder + "/parts/inside.txt").c_str(), O_RDONLY | O_CLOEXEC) > 5);
        expect(open(outside.c_str(), O_RDONLY | O_CLOEXEC) < 0 && errno == EACCES);
        for (const std::string& proc : {"/proc/" + std::to_string(getppid()) + "/environ",
                                       "/proc/" + std::to_string(getppid()) + "/mem", std::string("/proc/self/maps"),
                                       std::string("/etc/passwd")})
            expect(open(proc.c_str(), O_RDONLY | O_CLOEXEC) < 0 && errno == EACCES);
        // openat2 itself keeps to the rule: no write access through it either.
        how.flags = O_WRONLY | O_CLOEXEC;
        expect(syscall(SYS_openat2, 5, "parts/inside.txt", &how, sizeof how) < 0);
    } else {
        // Without Landlock openat2 is refused as a kernel without it refuses it (its flags are out
        // of the filter's sight); the caller opens with openat.
        expect(errno == ENOSYS);
    }
    std::_Exit(0);
}

TEST(Confinement, TheConfinedProcessReadsFilesAndDoesLittleElse) {
    if (SystemCallFilterLeftOut()) GTEST_SKIP() << "the system-call filter is left out (an emulated run)";
    const std::string dir = TempDirForTest();
    const std::string readable = WriteFileForTest(dir + "/r.txt", "readable");
    // Without O_CLOEXEC, so inherited, and numbered above what the confinement keeps.
    const int opened = open(readable.c_str(), O_RDONLY);
    ASSERT_GE(opened, 0);
    const int extra = fcntl(opened, F_DUPFD, 50);
    close(opened);
    ASSERT_GE(extra, 50);
    EXPECT_EXIT(ConfinedChecks(readable, dir, extra), ::testing::ExitedWithCode(0), "");
    close(extra);
    EXPECT_EQ(ReadFileForTest(readable), "readable");
    EXPECT_FALSE(FileExistsForTest(dir + "/new"));
}

TEST(Confinement, AFolderRuleKeepsReadsBeneathTheFolder) {
    if (SystemCallFilterLeftOut()) GTEST_SKIP() << "the system-call filter is left out (an emulated run)";
    const std::string dir = TempDirForTest();
    const std::string folder = dir + "/model";
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/parts").c_str(), 0755);
    WriteFileForTest(folder + "/model.txt", "model");
    WriteFileForTest(folder + "/parts/inside.txt", "inside");
    const std::string outside = WriteFileForTest(dir + "/outside.txt", "outside");
    EXPECT_EXIT(FolderChecks(folder, outside, LandlockAvailable()), ::testing::ExitedWithCode(0), "");
}

// A line of /proc/PID/status ("CapEff:\t0000000000000000" gives "0000000000000000").
std::string StatusLine(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, name.size() + 1, name + ":") == 0) {
            const size_t value = line.find_first_not_of(" \t", name.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    return "";
}

// As the kernel sees it from outside: no capability in any set (a root test too), no new rights,
// the filter loaded. The confined process waits on a pipe until it has been looked at.
TEST(Confinement, TheConfinedProcessHoldsNoCapabilityAndNoWayToGainOne) {
    if (SystemCallFilterLeftOut()) GTEST_SKIP() << "the system-call filter is left out (an emulated run)";
    int go[2], ready[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(go[1]);
        close(ready[0]);
        // The waiting pipe becomes the kept descriptor 3; the signal that it is confined goes
        // through the other, written before the confinement closes it.
        std::string reason;
        int keep = go[0];
        if (write(ready[1], "c", 1) != 1) std::_Exit(100);
        close(ready[1]);
        if (!ConfineToReading(keep, reason, {})) std::_Exit(101);
        char byte;
        const ssize_t got = read(keep, &byte, 1);
        std::_Exit(got == 1 ? 0 : 102);
    }
    close(go[0]);
    close(ready[1]);
    // However the test ends, the child is let go and waited for.
    struct Release {
        int& fd;
        pid_t child;
        ~Release() {
            if (fd >= 0) close(fd);
            int status = 0;
            waitpid(child, &status, 0);
        }
    };
    int goFd = go[1];
    Release release{goFd, child};
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // Confined once the filter shows.
    ASSERT_TRUE(WaitFor([&] { return StatusLine(child, "Seccomp") == "2"; })) << StatusLine(child, "Seccomp");
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
        EXPECT_EQ(StatusLine(child, set), "0000000000000000") << set;
    if (geteuid() == 0) {
        EXPECT_EQ(StatusLine(child, "CapBnd"), "0000000000000000");
    }
    EXPECT_EQ(StatusLine(child, "NoNewPrivs"), "1");
    ASSERT_EQ(write(goFd, "g", 1), 1);
    close(goFd);
    goFd = -1;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The emulated run's variable leaves out only a filter that cannot be loaded: where the kernel takes
// it, a process that sets the variable is confined all the same.
TEST(Confinement, TheEmulatedRunsVariableChangesNothingWhereTheFilterLoads) {
    if (SystemCallFilterLeftOut()) GTEST_SKIP() << "the system-call filter is left out (an emulated run)";
    const std::string dir = TempDirForTest();
    const std::string readable = WriteFileForTest(dir + "/r.txt", "readable");
    EXPECT_EXIT(
        {
            setenv("VELARO_EMULATED", "1", 1);
            ConfinedChecks(readable, dir, -1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(FileExistsForTest(dir + "/new"));
}

}  // namespace
