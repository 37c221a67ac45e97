// The importer's program as exploited code inside it would find it: a library preloaded into it
// (tests/support/hostile_importer.cpp) acts at its first read of the model, after the confinement,
// and the viewer, the user's other processes and files come to no harm.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "sandbox/confinement.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

const std::string Mono = VELARO_MONO_EXE;
const std::string Hostile = VELARO_HOSTILE_LIB;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif

// The environment of one hostile run, set in this process for the programs it starts and taken
// back at the end.
class HostileEnvironment {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;
    explicit HostileEnvironment(const std::string& mode, const Values& values = {}) {
        Values all = values;
        all.emplace_back("VELARO_HOSTILE", mode);
        all.emplace_back("LD_PRELOAD", Hostile);
        // The sanitizer's runtime wants to come first; a preloaded library is let in before it.
        const char* asan = std::getenv("ASAN_OPTIONS");
        all.emplace_back("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
        for (const auto& [name, value] : all) {
            const char* before = std::getenv(name.c_str());
            saved_.push_back({name, before != nullptr, before != nullptr ? before : ""});
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~HostileEnvironment() {
        for (const Saved& s : saved_) {
            if (s.had)
                setenv(s.name.c_str(), s.value.c_str(), 1);
            else
                unsetenv(s.name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};

// One triangle in dir/model/: as OBJ, read by the program with the direct readers alone, or as OFF,
// read by the program with assimp.
std::string Triangle(const std::string& dir, const std::string& format = "obj") {
    std::filesystem::create_directories(dir + "/model");
    if (format == "off") return WriteFileForTest(dir + "/model/t.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    return WriteFileForTest(dir + "/model/t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
}

// The formats whose files the two importer programs read.
const char* const BothPrograms[] = {"obj", "off"};

std::vector<std::string> Cores(const std::string& dir) {
    std::vector<std::string> cores;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("core", 0) == 0) cores.push_back(entry.path().filename());
    return cores;
}

TEST(ImporterConfinement, CodeInsideTheImporterReachesNoOtherProcessNoOtherFileAndNoOtherWrite) {
    if (SystemCallFilterLeftOut()) GTEST_SKIP() << "the system-call filter is left out (an emulated run)";
    for (const std::string format : BothPrograms) {
        SCOPED_TRACE(format);
        const std::string dir = TempDirForTest() + "/" + format;
        const std::string model = Triangle(dir, format);
        const std::string outside = WriteFileForTest(dir + "/secret.txt", "secret");
        const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n");
        ChildProcess victim("sleep", {"600"});  // a process of the same user, started before the preload
        ASSERT_GT(victim.Pid(), 0);
        ChildProcess run;
        {
            HostileEnvironment hostile("attack", {{"VELARO_HOSTILE_VICTIM", std::to_string(victim.Pid())},
                                                  {"VELARO_HOSTILE_OUTSIDE", outside},
                                                  {"VELARO_HOSTILE_CREATE", dir + "/model/made.txt"}});
            ASSERT_TRUE(run.Start({Mono, "--script", save, model}, InFolder(dir, "viewer")));
        }
        ASSERT_EQ(run.Wait(), 3) << run.Err();
        // Every try failed; reading outside the folder or the viewer's /proc files fails only where
        // the kernel has Landlock.
        std::string expected = "setown=EPERM setsig=EPERM async=EPERM pipewrite=ok kill=EPERM killviewer=EPERM";
        if (LandlockAvailable())
            expected += " outside=EACCES environ=EACCES mem=EACCES";
        const std::string err = run.Err();
        const std::string head = "velaro-mono: " + model + ": cannot import it: ";
        ASSERT_EQ(err.find(head), 0u) << err;
        const std::string report = err.substr(head.size(), err.find('\n') - head.size());
        EXPECT_EQ(report.substr(0, expected.size()), expected) << report;
        EXPECT_NE(report.find(" create=EPERM"), std::string::npos) << report;
        EXPECT_NE(report.find(" stdout=EPERM"), std::string::npos) << report;
        EXPECT_NE(report.find(" model=EBADF"), std::string::npos) << report << ": the model is open for reading only";
        EXPECT_EQ(report.find("=ok", report.find("pipewrite=ok") + 12), std::string::npos) << report;
        // The victim lives on; nothing was made.
        EXPECT_EQ(kill(victim.Pid(), 0), 0) << "the other process was signalled";
        EXPECT_FALSE(std::filesystem::exists(dir + "/model/made.txt"));
        EXPECT_NE(run.Out().find("Cannot read the file\n"), std::string::npos) << "the viewer went on with the box scene";
    }
}

TEST(ImporterConfinement, ACrashOfTheImporterLeavesNoCoreFile) {
    const std::string dir = TempDirForTest();
    const std::string model = Triangle(dir);
    const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n");
    // As `ulimit -c unlimited` would leave it, for the viewer and what it starts.
    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &before), 0);
    rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_CORE, &unlimited) != 0) unlimited = {before.rlim_max, before.rlim_max};
    setrlimit(RLIMIT_CORE, &unlimited);
    ChildProcess run;
    {
        HostileEnvironment hostile("crash");
        run.Start({Mono, "--script", save, model}, InFolder(dir, "viewer"));
    }
    setrlimit(RLIMIT_CORE, &before);
    ASSERT_EQ(run.Wait(), 3) << run.Err();
    EXPECT_EQ(run.Err(), "velaro-mono: " + model + ": cannot import it: the importer failed on it: it crashed (aborted)\n");
    EXPECT_TRUE(Cores(dir).empty()) << Cores(dir).front();
    EXPECT_TRUE(Cores(dir + "/model").empty());
}

TEST(ImporterConfinement, MessagesPastTheirBoundEndTheImporterAndCostTheViewerNothing) {
    const std::string dir = TempDirForTest();
    const std::string model = Triangle(dir);
    const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n");
    ChildProcess run;
    {
        HostileEnvironment hostile("flood");
        // Four messages of 256 MB, taken whole, would need a gigabyte of the viewer's.
        ChildOptions options = InFolder(dir, "viewer");
        if (!AddressSanitizer) options.memoryLimit = 900ll << 20;
        run.Start({Mono, "--script", save, model}, options);
    }
    ASSERT_EQ(run.Wait(), 3) << run.Err();
    EXPECT_EQ(run.Err(),
              "velaro-mono: " + model + ": cannot import it: the importer failed on it: it sent a message too long\n");
}

TEST(ImporterConfinement, TheSanitizersReportOfAFaultInTheImporterReachesStandardError) {
    if (!AddressSanitizer) GTEST_SKIP() << "a sanitizer build's test";
    const std::string dir = TempDirForTest();
    const std::string model = Triangle(dir);
    const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n");
    ChildProcess run;
    {
        HostileEnvironment hostile("overflow");
        run.Start({Mono, "--script", save, model}, InFolder(dir, "viewer"));
    }
    ASSERT_EQ(run.Wait(), 3) << run.Err();
    EXPECT_NE(run.Err().find("ERROR: AddressSanitizer: heap-buffer-overflow"), std::string::npos) << run.Err();
    // The sanitizer ends the importer with an exit status, or with SIGABRT where ASAN_OPTIONS asks it
    // to abort on an error (as the test command does): either way the viewer says it failed.
    const std::string& err = run.Err();
    EXPECT_TRUE(err.find("cannot import it: the importer failed on it: it ended early") != std::string::npos ||
                err.find("cannot import it: the importer failed on it: it crashed (aborted)") != std::string::npos)
        << err;
}

// The model is opened once and handed down: the viewer names its path in at most two system calls
// (the check that it is there, the opening), the importer in none but its start (its arguments).
TEST(ImporterConfinement, TheModelsPathIsNamedAtMostTwiceOnEachSide) {
    if (!OnPath("strace")) GTEST_SKIP() << "strace is not installed";
    const std::string dir = TempDirForTest();
    const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n");
    for (const char* sample : {"torus.obj", "torus.asc"}) {
        const std::string path = std::string(VELARO_SOURCE_DIR) + "/samples/" + sample;
        const std::string log = dir + "/" + sample + ".strace";
        // The leak checker of a sanitizer build does not work under a tracer: it is left out here.
        const RunResult run = RunProgram(
            "strace", {"-f", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e", "trace=%file", "-o", log, Mono, "--script", save, path}, "");
        ASSERT_EQ(run.exitCode, 0) << sample << "\n" << run.err;
        std::ifstream in(log);
        std::string line;
        std::map<std::string, int> named;  // process number: calls that name the path
        std::string viewer;
        while (std::getline(in, line)) {
            const std::string pid = line.substr(0, line.find(' '));
            if (viewer.empty()) viewer = pid;
            // Starting a program names the path among its arguments, which opens nothing.
            if (line.find(" execve(") != std::string::npos) continue;
            // Asking where an open descriptor leads (the path the up-axis store knows the file by)
            // gets the path back without naming it (ARM64 has readlinkat only).
            if (line.find(" readlink(\"/proc/self/fd/") != std::string::npos ||
                line.find(" readlinkat(AT_FDCWD, \"/proc/self/fd/") != std::string::npos)
                continue;
            if (line.find("\"" + path + "\"") != std::string::npos) ++named[pid];
        }
        ASSERT_FALSE(viewer.empty()) << sample;
        EXPECT_LE(named[viewer], 2) << sample << ": the viewer";
        EXPECT_GE(named[viewer], 1) << sample << ": the trace sees the viewer's own opening";
        for (const auto& [pid, count] : named) {
            if (pid != viewer) {
                EXPECT_EQ(count, 0) << sample << ": the importer, process " << pid;
            }
        }
    }
}

// A reference swapped for a link to a file outside the folder while the importer runs (a process
// exchanging the two names over and over): the file judged is the file opened, so the outside
// file is never opened, which the kernel tells through inotify.
TEST(ImporterConfinement, AReferenceSwappedForALinkDuringTheImportNeverReadsTheOutsideFile) {
    const std::string dir = TempDirForTest();
    std::filesystem::create_directories(dir + "/model");
    const std::string outside = WriteFileForTest(dir + "/outside.mtl", "newmtl red\nKd 1 0 0\n");
    WriteFileForTest(dir + "/model/ref.mtl", "newmtl green\nKd 0 1 0\n");
    std::filesystem::create_symlink(outside, dir + "/model/swap.mtl");
    const std::string model = WriteFileForTest(dir + "/model/m.obj", "mtllib ref.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, outside.c_str(), IN_OPEN), 0);
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        const std::string a = dir + "/model/ref.mtl", b = dir + "/model/swap.mtl";
        while (!stop)
            if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
    });
    int refusedRuns = 0;
    for (int i = 0; i < 200; ++i) {
        const RunResult run = RunProgram(Mono, {"--script", save, model}, "");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        refusedRuns += run.err.find("not read (outside the model's folder)") != std::string::npos;
    }
    stop = true;
    swapper.join();
    ASSERT_GT(swaps.load(), 200) << "the names were exchanged while the imports ran";
    char events[4096];
    const ssize_t got = read(watch, events, sizeof events);
    close(watch);
    EXPECT_LT(got, 0) << "the outside file was opened";
    // Some runs met the link and said so (the exchange runs throughout).
    EXPECT_GT(refusedRuns, 0);
}

}  // namespace
