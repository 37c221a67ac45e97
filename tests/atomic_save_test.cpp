// Pictures are saved whole or not at all: a full disk, a folder in the way or a signal never leave a
// part of a picture, the old picture stays, and the message names the path and the reason.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "system/atomic_file.h"
#include "system/png_file.h"
#include "machine/video.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// These tests run the two programs as child processes, most often with a save script or --output,
// and judge them from outside by exit code, exact error text, directory listing and the pictures
// read back. The listing is the check for stray temporary files, so the exact comparisons need a
// directory that starts empty. One test mounts a very small disk, others send signals to a running
// child, and the last calls the PNG writer directly without a program.
const std::string Stereo = VELARO_STEREO_EXE;
const std::string Mono = VELARO_MONO_EXE;

// Returns bare names, not paths. The iterator's order is unspecified, so sorting is what lets
// tests compare against a fixed list. Hidden files are listed too, so a temporary name with a
// leading dot would show up.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A tmpfs of a few pages, mounted for the test and unmounted after it.
class TinyDisk {
public:
    // The result of mkdir is not checked: an existing directory serves as well, and a missing one
    // makes mount fail. That failure is kept as text, so the test can skip with a reason instead
    // of failing. 64k is 65536 bytes, or 16 blocks of 4096.
    explicit TinyDisk(const std::string& dir) : dir_(dir) {
        mkdir(dir.c_str(), 0755);
        mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_) reason_ = std::strerror(errno);
    }
    ~TinyDisk() {
        // A lazy unmount works even while something still has a file open there. Without it the
        // mount would outlast the test.
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    // Fills the rest of the disk with a file of its own.
    void Fill() {
        // Call this only once Mounted() is true: it writes until the file system refuses, which on
        // a failed mount would be the real disk.
        const int fd = open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {}
        const char byte = 'f';
        // Whole blocks go first for speed, then single bytes use up whatever remainder a block did
        // not fit into. Both loops end when write returns -1.
        while (write(fd, &byte, 1) > 0) {}
        close(fd);
    }

private:
    std::string dir_, reason_;
    bool mounted_ = false;
};

TEST(AtomicSave, AFullDiskLeavesTheOldPictureAndNoPartOfTheNew) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting the tiny tmpfs of this test needs root";
    const std::string dir = TempDirForTest();
    TinyDisk disk(dir + "/disk");
    // Root alone may not be enough, for example in a container without the right to mount, so this
    // second skip is needed.
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Reason();
    const std::string target = dir + "/disk/out.png";
    const std::string first = WriteFileForTest(dir + "/first.txt", "save " + target + "\n");
    RunResult r = RunProgram(Stereo, {"--script", first}, "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string before = ReadFileForTest(target);
    // Guards the later comparisons: two empty or tiny files would be equal without proving
    // anything.
    ASSERT_GT(before.size(), 1000u);

    // The order matters: the first picture needs the free space, and the second save must find
    // none.
    disk.Fill();
    const std::string second = WriteFileForTest(dir + "/second.txt", "key del\nsave " + target + "\n");
    r = RunProgram(Stereo, {"--script", second}, "\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Cannot save the picture as " + target + ": No space left on device\n");
    EXPECT_EQ(ReadFileForTest(target), before) << "the old picture is untouched";
    EXPECT_EQ(Names(dir + "/disk"), (std::vector<std::string>{"filler", "out.png"})) << "no temporary file left";
    // The same for a picture of --output, at a scale that needs more room.
    r = RunProgram(Mono, {"--output", target, "--scale", "4"}, "\n");
    EXPECT_EQ(r.exitCode, 1);
    // A failed --output is reported with the program's name in front and a small "cannot", while a
    // failed script save starts with "Cannot". Both texts are compared whole, so any extra output
    // fails the test.
    EXPECT_EQ(r.err, "velaro-mono: cannot save the picture as " + target + ": No space left on device\n");
    EXPECT_EQ(ReadFileForTest(target), before);
    EXPECT_EQ(Names(dir + "/disk"), (std::vector<std::string>{"filler", "out.png"}));
}

TEST(AtomicSave, FailuresNameThePathAndTheReason) {
    const std::string dir = TempDirForTest();
    mkdir((dir + "/folder.png").c_str(), 0755);
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {dir + "/missing/out.png", "No such file or directory"},
        {dir + "/folder.png", "Is a directory"},
    };
    // Each round writes the same s.txt again, so the listing afterwards holds one script however
    // many cases there are.
    for (const Case& c : cases) {
        const std::string script = WriteFileForTest(dir + "/s.txt", "save " + c.path + "\n");
        const RunResult r = RunProgram(Mono, {"--script", script}, "\n");
        EXPECT_EQ(r.exitCode, 1) << c.path;
        EXPECT_EQ(r.err, "Cannot save the picture as " + c.path + ": " + c.reason + "\n");
    }
    // Taken before u.txt is written below, which would otherwise be in the list.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"folder.png", "s.txt"})) << "no temporary file left";
    // A path the user typed in UTF-8 comes back in the message as typed.
    const std::string utf8 = dir + "/m\xC3\xBC" "de/\xE2\x80\x9Cn\xC3\xAF\xE2\x80\x9D.png";
    // The literal above is split after \xBC because a hex escape takes in every hex digit that
    // follows, and the d and e of "de" are hex digits. The folder in that path is never made,
    // hence the reason expected below.
    const std::string script = WriteFileForTest(dir + "/u.txt", "save " + utf8 + "\n");
    const RunResult r = RunProgram(Mono, {"--script", script}, "\n");
    EXPECT_EQ(r.err, "Cannot save the picture as " + utf8 + ": No such file or directory\n");
}

TEST(AtomicSave, ASaveReplacesThePictureWhole) {
    const std::string dir = TempDirForTest();
    // The old file is deliberately longer than the new picture. Writing over it in place without
    // truncating would leave a tail of x, which a PNG reader could overlook and the size check
    // below catches.
    const std::string target = WriteFileForTest(dir + "/out.png", std::string(100000, 'x'));
    const std::string script = WriteFileForTest(dir + "/s.txt", "save " + target + "\n");
    const RunResult r = RunProgram(Stereo, {"--script", script}, "\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    IndexedPng png;
    ASSERT_TRUE(ReadIndexedPng(target, png));
    EXPECT_LT(ReadFileForTest(target).size(), 100000u) << "nothing of the old file's bytes is left at its end";
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"out.png", "s.txt"}));
}

TEST(AtomicSave, SignalsEndARunOfSavesBetweenTwoPicturesWithOnlyWholeOnes) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        // A script of 3000 saves, and a turntable of 3600 large pictures.
        for (bool turntable : {false, true}) {
            // Each of the six runs needs its own directory, or the wait below would find the
            // second picture of an earlier run.
            const std::string dir = TempDirForTest();
            std::string lines;
            for (int i = 0; i < 3000; ++i) lines += "save " + dir + "/p-" + std::to_string(1000 + i) + ".png\n";
            const std::string script = WriteFileForTest(dir + "/s.txt", lines);
            const std::vector<std::string> args =
                turntable ? std::vector<std::string>{"--output", dir + "/p.png", "--turntable", "3600", "--scale", "4"}
                          : std::vector<std::string>{"--script", script};
            ChildProcess child(Stereo, args);
            // Once the second picture exists, the run is under way with most of its work ahead.
            // Script names count from 1000 and turntable names from 0000, so the second is
            // p-1001.png or p-0001.png.
            const std::string second = dir + (turntable ? "/p-0001.png" : "/p-1001.png");
            ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(second); })) << child.Err();
            child.Signal(sig);
            EXPECT_EQ(child.Wait(), 0) << strsignal(sig) << ": ends as Escape does\n" << child.Err();
            const std::vector<std::string> names = Names(dir);
            // A finished script run would leave 3000 pictures and s.txt, 3001 names, and a
            // finished turntable 3601. Fewer than 3001 shows that either kind was cut short.
            EXPECT_LT(names.size(), 3001u) << strsignal(sig) << ": the run stopped";
            for (const std::string& name : names) {
                if (name == "s.txt") continue;
                EXPECT_EQ(name[0], 'p') << "a temporary file is left: " << name;
                IndexedPng png;
                // The height follows the scale: 200 rows times 4 is 800 for the turntable, while
                // the script saves unscaled.
                EXPECT_TRUE(ReadIndexedPng(dir + "/" + name, png) && png.height == (turntable ? 800 : 200)) << name;
            }
        }
    }
}

TEST(AtomicSave, DevicesAndFifosAreWrittenThroughAndLinksFollowed) {
    const std::string dir = TempDirForTest();
    // The devices stay devices: /dev/null takes the picture, /dev/full refuses it.
    for (const std::string& exe : {Stereo, Mono}) {
        RunResult r = RunProgram(exe, {"--output", "/dev/null"}, "\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string script = WriteFileForTest(dir + "/null.txt", "save /dev/null\n");
        r = RunProgram(exe, {"--script", script}, "\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    // Replacing the path by a rename, as is usual for whole-file saves, would turn the device into
    // a regular file when run as root.
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is still a device";
    RunResult full = RunProgram(Mono, {"--output", "/dev/full"}, "\n");
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, "velaro-mono: cannot save the picture as /dev/full: No space left on device\n");
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // A FIFO: its reader gets the picture; without a reader it is refused, never replaced.
    const std::string fifo = dir + "/fifo.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    RunResult alone = RunProgram(Mono, {"--output", fifo}, "\n");
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_EQ(alone.err, "velaro-mono: cannot save the picture as " + fifo + ": a FIFO that no process reads\n");
    // A non-blocking open for reading succeeds without a writer. It must come before the child
    // starts, or the child would be refused like the one above.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ChildProcess writer(Mono, {"--output", fifo});
    std::string got;
    char block[4096];
    for (;;) {
        const ssize_t n = read(reader, block, sizeof block);
        if (n > 0) got.append(block, static_cast<size_t>(n));
        // A read gives 0 both before the writer opens the FIFO and after it closes it, so 0 ends
        // the loop only when the child has exited too. An open but empty FIFO gives -1, and the
        // loop sleeps and tries again.
        if (n == 0 && writer.Wait(0) != -1) break;
        if (n <= 0) usleep(1000);
    }
    close(reader);
    EXPECT_EQ(writer.Wait(), 0) << writer.Err();
    EXPECT_EQ(got.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << "the reader got the picture";
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is still a FIFO";
    // A link is followed: the picture replaces the file it leads to, and the link stays.
    const std::string real = WriteFileForTest(dir + "/real.png", "old");
    // The relative target is resolved from the link's own directory, not from where the program
    // runs.
    std::filesystem::create_symlink("real.png", dir + "/link.png");
    RunResult linked = RunProgram(Mono, {"--output", dir + "/link.png"}, "\n");
    EXPECT_EQ(linked.exitCode, 0) << linked.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.png"));
    IndexedPng png;
    EXPECT_TRUE(ReadIndexedPng(real, png)) << "the linked file holds the picture";
    // A link that leads nowhere is refused.
    std::filesystem::create_symlink("nowhere.png", dir + "/dangling.png");
    RunResult dangling = RunProgram(Mono, {"--output", dir + "/dangling.png"}, "\n");
    EXPECT_EQ(dangling.exitCode, 1);
    EXPECT_EQ(dangling.err, "velaro-mono: cannot save the picture as " + dir + "/dangling.png: No such file or directory\n");
    // No nowhere.png appears, so the refused save did not create the target of the dangling link.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"dangling.png", "fifo.png", "link.png", "null.txt", "real.png"}));
}

TEST(AtomicSave, ASaveKilledOnTheWayLeavesNoFileBehind) {
    // Large pictures, one after another, killed outright at twenty moments: only whole pictures
    // are left, never a temporary file.
    const std::string dir = TempDirForTest();
    for (int kill = 0; kill < 20; ++kill) {
        ChildProcess child(Stereo, {"--output", dir + "/p.png", "--turntable", "3600", "--scale", "8"});
        // Rounds 0, 3, 6 and so on name the first picture, the others the second. The directory is
        // shared, so whatever one round leaves is checked again in the next.
        const std::string first = dir + "/p-" + std::string(kill % 3 == 0 ? "0000" : "0001") + ".png";
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(first); })) << child.Err();
        child.Signal(SIGKILL);
        // SIGKILL cannot be caught, so the program gets no chance to clean up after itself. The
        // expected value is 128 + 9 = 137.
        EXPECT_EQ(child.Wait(), 128 + SIGKILL);
        for (const std::string& name : Names(dir)) {
            ASSERT_EQ(name[0], 'p') << "a temporary file is left: " << name;
            IndexedPng png;
            EXPECT_TRUE(ReadIndexedPng(dir + "/" + name, png)) << name;
        }
    }
}

TEST(AtomicSave, AKilledTurntableLeavesEachPictureAsAWholeRunMakesIt) {
    // The turntable's pictures reach the disk together at its end, not one by one: killed outright
    // after a few, each picture it left is byte for byte the one an uninterrupted run makes.
    const std::string dir = TempDirForTest();
    const std::string model = std::string(VELARO_SOURCE_DIR) + "/samples/torus.asc";
    // Shared by the whole and the killed runs, so they differ only in their output folder and
    // pictures of the same name can be compared.
    const std::vector<std::string> turn = {"--turntable", "360", model};
    std::vector<std::string> whole = {"--output", dir + "/whole/p.png"};
    whole.insert(whole.end(), turn.begin(), turn.end());
    std::filesystem::create_directory(dir + "/whole");
    ASSERT_EQ(RunProgram(Mono, whole, "\n").exitCode, 0);
    std::filesystem::create_directory(dir + "/killed");
    for (const char* last : {"/killed/p-000.png", "/killed/p-004.png"}) {
        std::vector<std::string> args = {"--output", dir + "/killed/p.png"};
        args.insert(args.end(), turn.begin(), turn.end());
        ChildProcess child(Mono, args);
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir + last); })) << child.Err();
        child.Signal(SIGKILL);
        EXPECT_EQ(child.Wait(), 128 + SIGKILL);
        const std::vector<std::string> names = Names(dir + "/killed");
        // Without this, an empty folder would pass the loop below unchecked.
        EXPECT_FALSE(names.empty());
        for (const std::string& name : names) {
            ASSERT_EQ(name[0], 'p') << "a temporary file is left: " << name;
            EXPECT_EQ(ReadFileForTest(dir + "/killed/" + name), ReadFileForTest(dir + "/whole/" + name)) << name;
        }
    }
}

TEST(AtomicSave, AnImageOfAnySizeAndPalette) {
    const std::string dir = TempDirForTest();
    std::vector<uint8_t> pixels(960 * 720);
    // The value rises by one about every 137 pixels, so runs cross row ends. The cast wraps at
    // 256, a multiple of 16, so the later reduction to 0 to 15 keeps the steps even.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 / 960);
    std::vector<uint8_t> palette(16 * 3);
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 5);
    // Every index must lie below the 16 palette entries.
    for (uint8_t& p : pixels) p %= 16;
    IndexedImage image;
    image.width = 960;
    image.height = 720;
    // The image points into the two vectors, so they must stay alive and unresized until the save
    // returns.
    image.pixels = pixels.data();
    image.palette = palette.data();
    image.paletteEntries = 16;
    std::string reason;
    ASSERT_TRUE(SaveIndexedPng(dir + "/big.png", image, reason)) << reason;
    IndexedPng png;
    ASSERT_TRUE(ReadIndexedPng(dir + "/big.png", png));
    EXPECT_EQ(png.width, 960);
    EXPECT_EQ(png.height, 720);
    EXPECT_EQ(png.pixels, pixels);
    // The palette must come back as exactly 16 x 3 = 48 bytes, not padded to 256 entries.
    EXPECT_EQ(png.palette, palette);
}

}  // namespace
