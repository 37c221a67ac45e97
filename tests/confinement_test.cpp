// The confinement of the importer's process, in a process of its own: reading files works, and
// writing to a file, opening one for writing, the network, a new program and other descriptors do not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "sandbox/confinement.h"
#include "tests/support/test_support.h"

namespace {

// Confines this process and checks what it may still do; exits with the number of the first check
// that failed, 0 when all held.
[[noreturn]] void ConfinedChecks(const std::string& readable, const std::string& folder, int extraFd) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::_Exit(100);
    std::string reason;
    if (!ConfineToReading(pipeFds[1], reason)) std::_Exit(101);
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
    // Memory still comes.
    void* block = std::malloc(64 << 20);
    expect(block != nullptr);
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
