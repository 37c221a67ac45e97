// Other mesh formats through the real programs: the same torus in every format, a mesh larger than
// the tables, fitting to view, hostile files, and what is said about files that cannot be shown.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/viewer.h"
#include "mesh/store.h"
#include "meshio/ascii/text.h"
#include "system/files.h"
#include "machine/video.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_reset.h"
#include "tests/support/recording_backend.h"
#include "tests/support/test_support.h"
#include "tools/asc_writer.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

const std::string Stereo = VELARO_STEREO_EXE;
const std::string Mono = VELARO_MONO_EXE;
const std::string SampleDir = std::string(VELARO_SOURCE_DIR) + "/samples/";
// The genuine files beside the project (or beside the folder of a work tree of it).
const std::string PublicDir = [] {
    const std::string beside = std::string(VELARO_SOURCE_DIR) + "/../shared/samples/public/";
    const std::string above = std::string(VELARO_SOURCE_DIR) + "/../../shared/samples/public/";
    return std::filesystem::is_directory(beside) || !std::filesystem::is_directory(above) ? beside : above;
}();

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One run that saves the first frame.
struct Shot {
    RunResult run;
    IndexedPng png;
};

Shot FirstFrame(const std::string& exe, const std::vector<std::string>& args, const std::string& input = "") {
    const std::string dir = TempDirForTest();
    const std::string picture = dir + "/first.png";
    std::vector<std::string> all = {"--script", WriteFileForTest(dir + "/script", "save " + picture + "\n")};
    all.insert(all.end(), args.begin(), args.end());
    Shot shot;
    shot.run = RunProgram(exe, all, input);
    EXPECT_TRUE(ReadIndexedPng(picture, shot.png)) << shot.run.err;
    return shot;
}

// Under the leak checker, runs its check at once: at exit it needs a thread of its own, which a
// process limit may forbid by then.
void LeakCheckNow() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

// The drawn (not background) pixels of a frame.
std::vector<bool> Drawn(const IndexedPng& png) {
    std::vector<bool> drawn(png.pixels.size());
    for (size_t i = 0; i < drawn.size(); ++i) drawn[i] = png.pixels[i] != 0;
    return drawn;
}

// How much two frames' drawn pixels overlap: shared over either.
double Overlap(const IndexedPng& a, const IndexedPng& b) {
    const std::vector<bool> x = Drawn(a), y = Drawn(b);
    size_t both = 0, either = 0;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        both += x[i] && y[i];
        either += x[i] || y[i];
    }
    return either == 0 ? 0 : static_cast<double>(both) / either;
}

TEST(Formats, TheSameTorusInEveryFormatGivesTheSameFirstFrame) {
    for (const std::string& exe : {Stereo, Mono}) {
        const Shot obj = FirstFrame(exe, {SampleDir + "torus.obj"});
        ASSERT_EQ(obj.run.exitCode, 0) << obj.run.err;
        EXPECT_EQ(obj.run.err, "");
        // The console lines of the ASCII reader: title, rule, the object, "Ready." (the log of the
        // screen shows whole rows only, so the percentage overwritten on its row is not in it).
        EXPECT_NE(obj.run.out.find("Loading : "), std::string::npos);
        EXPECT_NE(obj.run.out.find("TORUS.OBJ\n\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\n"),
                  std::string::npos) << obj.run.out;
        EXPECT_NE(obj.run.out.find("TORUS01 (0)\n"), std::string::npos) << obj.run.out;
        EXPECT_NE(obj.run.out.find("Ready.\nBuild the palette\n"), std::string::npos) << obj.run.out;
        // A torus: its hole in the middle of the screen, its ring around it.
        EXPECT_EQ(obj.png.pixels[100 * 320 + 160], 0);
        EXPECT_NE(obj.png.pixels[100 * 320 + 80], 0);
        EXPECT_NE(obj.png.pixels[100 * 320 + 240], 0);
        for (const char* other : {"torus.stl", "torus-ascii.stl", "torus.ply", "torus.3ds"}) {
            const Shot shot = FirstFrame(exe, {SampleDir + other});
            EXPECT_EQ(shot.run.exitCode, 0) << other << shot.run.err;
            EXPECT_TRUE(shot.png.pixels == obj.png.pixels) << other << " differs from torus.obj";
        }
        // The same shape as the 3D Studio ASCII torus fitted (its coordinates are off the grid by
        // less than 1/128, so the pixels agree but for a few along the edges).
        const Shot asc = FirstFrame(exe, {"--fit", SampleDir + "torus.asc"});
        EXPECT_GT(Overlap(asc.png, obj.png), 0.98);
    }
}

// Left, top, right and bottom of the drawn pixels.
std::vector<int> DrawnBounds(const IndexedPng& png) {
    std::vector<int> b = {png.width, png.height, -1, -1};
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            if (png.pixels[static_cast<size_t>(y) * png.width + x] != 0) {
                b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
            }
    return b;
}

TEST(Formats, AHundredThousandFacesAreSimplifiedAndKeepTheirOutline) {
    const std::string dir = TempDirForTest();
    const std::string path = WriteFileForTest(dir + "/fine.stl", BinaryStl("FineTorus", InZUpAxes(OnGrid(FineTorus(250, 200)))));
    const Shot fine = FirstFrame(Stereo, {"--faces", "3200", path});
    ASSERT_EQ(fine.run.exitCode, 0) << fine.run.err;
    const size_t at = fine.run.out.find("100000 faces simplified to ");
    ASSERT_NE(at, std::string::npos) << fine.run.out;
    const int kept = std::stoi(fine.run.out.substr(at + 27));
    EXPECT_GT(kept, 2500);
    EXPECT_LE(kept, MaxItems - 1);
    // Its outline is the coarse torus's (which is the same shape with 1024 faces).
    const Shot coarse = FirstFrame(Stereo, {SampleDir + "torus.stl"});
    EXPECT_GT(Overlap(fine.png, coarse.png), 0.95);
    // Larger tables keep about as many faces as they hold (the light marker takes one, and two vertices).
    const Shot fineMono = FirstFrame(Mono, {"--faces", "3200", path});
    // An imported file gets tables of 65,535 without --faces: the same as asking for them.
    for (int faces : {20000, 65535, 0}) {
        SCOPED_TRACE(faces);
        const Shot larger = FirstFrame(Mono, faces == 0 ? std::vector<std::string>{path}
                                                        : std::vector<std::string>{"--faces", std::to_string(faces), path});
        if (faces == 0) faces = MostItems;
        ASSERT_EQ(larger.run.exitCode, 0) << larger.run.err;
        const size_t said = larger.run.out.find("100000 faces simplified to ");
        ASSERT_NE(said, std::string::npos) << larger.run.out;
        const int keptThere = std::stoi(larger.run.out.substr(said + 27));
        EXPECT_GT(keptThere, faces * 95 / 100);
        EXPECT_LE(keptThere, faces - 1);
        // Within the same outline, and most of it drawn (faces far finer than the pixels, seen edge-on
        // at the dark side, leave some of them as the background).
        const std::vector<int> a = DrawnBounds(larger.png), b = DrawnBounds(fineMono.png);
        EXPECT_GE(a[0], b[0] - 2);
        EXPECT_GE(a[1], b[1] - 2);
        EXPECT_LE(a[2], b[2] + 2);
        EXPECT_LE(a[3], b[3] + 2);
        EXPECT_GT(Overlap(larger.png, fineMono.png), 0.75);
        EXPECT_NE(std::count(larger.png.pixels.begin(), larger.png.pixels.end(), 255), 0) << "the light marker";
    }
}

TEST(Formats, LargerTablesHoldMoreOfAnAsciiFile) {
    // Five tori of 1024 faces: with tables of 6000 nothing is dropped, and the picture differs from
    // the default's, which drops 1920 faces.
    AscWriter five(false);
    for (int i = 0; i < 5; ++i)
        five.Object("Ring" + std::to_string(i), Torus(190, 65, 32, 16, {0, i * 150.0 - 300, 0}), AscLabels::Joined, "");
    const std::string path = WriteFileForTest(TempDirForTest() + "/five.asc", five.Finish());
    const Shot all = FirstFrame(Stereo, {"--faces=6000", path});
    EXPECT_EQ(all.run.exitCode, 0);
    EXPECT_EQ(all.run.err, "");
    EXPECT_NE(all.run.out.find("\"RING4\" (2048)"), std::string::npos) << all.run.out;
    const Shot cut = FirstFrame(Stereo, {path});
    EXPECT_NE(cut.run.err.find("1920 faces did not fit in the tables (3200 each)"), std::string::npos);
    EXPECT_NE(all.png.pixels, cut.png.pixels);
    const RunResult small = RunProgram(Stereo, {"--faces", "99", "--script", "/dev/null"}, "\n");
    EXPECT_EQ(small.exitCode, 2);
    EXPECT_NE(small.err.find("expected a whole number from 100 to 65535"), std::string::npos) << small.err;
}

// The first frame of the box scene, to compare the fallbacks with.
const IndexedPng& BoxSceneFrame(const std::string& exe) {
    static std::map<std::string, IndexedPng> frames;
    if (frames.count(exe) == 0) {
        const Shot box = FirstFrame(exe, {}, "\n");
        frames[exe] = box.png;
    }
    return frames[exe];
}

std::string Little32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

TEST(Formats, HostileFilesGetTheBoxSceneAndExitCodeThree) {
    const std::string stl = ReadWhole(SampleDir + "torus.stl");
    const std::string threeDs = ReadWhole(SampleDir + "torus.3ds");
    ASSERT_GT(threeDs.size(), 100u);
    std::string longMain = threeDs;
    longMain.replace(2, 4, Little32(0x7FFFFFF0));  // the main chunk claims 2 GB
    std::string longVertices = threeDs;
    const size_t vertexList = threeDs.find(std::string("\x10\x41", 2));
    ASSERT_NE(vertexList, std::string::npos);
    longVertices.replace(vertexList + 2, 4, Little32(0x00FFFFFF));  // past the end of its parents
    const std::string plyHead = "ply\nformat binary_little_endian 1.0\nelement vertex 1000\nproperty float x\n"
                                "property float y\nproperty float z\nelement face 5000\n"
                                "property list uchar int vertex_indices\nend_header\n";
    const std::string asciiPly = "ply\nformat ascii 1.0\nelement vertex 1000\nproperty float x\nproperty float y\n"
                                 "property float z\nelement face 5000\nproperty list uchar int vertex_indices\n"
                                 "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;  // in the line on standard error
    };
    const std::vector<Case> cases = {
        {"truncated.stl", stl.substr(0, 3000), "cannot import it: "},
        {"billions.stl", std::string(80, ' ') + Little32(0xFFFFFFF0) + std::string(100, '\0'), "cannot import it: "},
        {"range.obj", triangle + "f 1 2 9\n", "cannot import it: OBJ: vertex index out of range"},
        {"zero.obj", triangle + "f 0 1 2\n", "cannot import it: OBJ: "},
        {"negative.obj", triangle + "f -1 -2 -7\n", "cannot import it: OBJ: "},
        {"short.ply", plyHead + std::string(40, '\0'), "cannot import it: "},
        {"longmain.3ds", longMain, "cannot import it: "},
        {"longvertices.3ds", longVertices, "cannot import it: "},
        {"cut.3ds", threeDs.substr(0, threeDs.size() / 2), "cannot import it: "},
        {"empty.obj", "", "cannot import it: "},
    };
    const std::string dir = TempDirForTest();
    for (const Case& c : cases) {
        const std::string path = WriteFileForTest(dir + "/" + c.name, c.bytes);
        const Shot shot = FirstFrame(Mono, {path});
        EXPECT_EQ(shot.run.exitCode, 3) << c.name << "\n" << shot.run.err;
        EXPECT_NE(shot.run.err.find("velaro-mono: " + path + ": " + c.says), std::string::npos)
            << c.name << "\n" << shot.run.err;
        EXPECT_NE(shot.run.out.find("Cannot read the file\nBuild the palette\n"), std::string::npos)
            << c.name << "\n" << shot.run.out;
        EXPECT_TRUE(shot.png.pixels == BoxSceneFrame(Mono).pixels) << c.name << ": not the box scene";
    }
    // A PLY that promises 5000 faces and holds one: what it holds is shown, in small tables too,
    // where its copies of that one face are simplified to some of them rather than to nothing.
    const std::string lying = WriteFileForTest(dir + "/lying.ply", asciiPly);
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--faces", "3200"}}) {
        std::vector<std::string> args = options;
        args.push_back(lying);
        const Shot shot = FirstFrame(Mono, args);
        EXPECT_EQ(shot.run.exitCode, 0) << shot.run.err;
        EXPECT_EQ(shot.run.out.find("simplified to 0\n"), std::string::npos) << shot.run.out;
        EXPECT_FALSE(shot.png.pixels == BoxSceneFrame(Mono).pixels);
    }
}

TEST(Formats, FilesNotFoundAreNamedWithTheirReasons) {
    const std::string dir = TempDirForTest();
    std::filesystem::create_directory(dir + "/folder");
    mkfifo((dir + "/fifo").c_str(), 0644);
    const std::string tooLong = dir + "/" + std::string(300, 'x');
    std::filesystem::create_symlink(dir + "/loop-b", dir + "/loop-a");
    std::filesystem::create_symlink(dir + "/loop-a", dir + "/loop-b");
    struct Case {
        std::string name;
        std::string says;
    };
    for (const Case& c : std::vector<Case>{
             {dir + "/none.obj", dir + "/none.obj: no such file; " + dir + "/none.obj.msh: no such file"},
             {dir + "/folder", dir + "/folder: a directory; " + dir + "/folder.msh: no such file"},
             {dir + "/fifo", dir + "/fifo: not a regular file; "},
             {"/dev/null", "/dev/null: not a regular file; /dev/null.msh: no such file"},
             {tooLong, tooLong + ": name too long (more than 255 characters)"},
             {dir + "/loop-a", dir + "/loop-a: a loop of symbolic links; " + dir + "/loop-a.msh: no such file"},
         }) {
        const Shot shot = FirstFrame(Stereo, {c.name});
        EXPECT_EQ(shot.run.exitCode, 3) << c.name;
        EXPECT_NE(shot.run.out.find("File not found\n"), std::string::npos) << shot.run.out;
        EXPECT_EQ(shot.run.err.find("velaro-stereo: " + c.says), 0u) << shot.run.err;
        EXPECT_EQ(std::count(shot.run.err.begin(), shot.run.err.end(), '\n'), 1) << "one line: " << shot.run.err;
        EXPECT_TRUE(shot.png.pixels == BoxSceneFrame(Stereo).pixels) << c.name;
    }
}

TEST(Formats, ANameTooLongAtThePromptIsNotFoundAsOnTheCommandLine) {
    // A file whose name is the first 255 characters of the typed one must not be opened instead.
    const std::string dir = TempDirForTest();
    const std::string typed = dir + "/" + std::string(300 - dir.size(), 'x');
    const std::string cut = typed.substr(0, 255);
    std::filesystem::copy_file(SampleDir + "torus.obj", cut);
    for (const std::string& line : {typed, typed.substr(0, 256), typed.substr(0, 256) + "\r"}) {
        const Shot shot = FirstFrame(Stereo, {}, line + "\n");
        EXPECT_EQ(shot.run.exitCode, 3) << line.size();
        EXPECT_EQ(shot.run.err, "velaro-stereo: " + typed.substr(0, 256) + ": name too long (more than 255 characters)\n");
        EXPECT_TRUE(shot.png.pixels == BoxSceneFrame(Stereo).pixels);
    }
    const Shot exact = FirstFrame(Stereo, {}, cut + "\r\n");
    EXPECT_EQ(exact.run.exitCode, 0) << "a name of 255 characters is read: " << exact.run.err;
}

TEST(Formats, AFileWithoutReadPermissionIsNotFound) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which may read every file: not tested here";
    const std::string path = WriteFileForTest(TempDirForTest() + "/secret.obj", "v 0 0 0\n");
    chmod(path.c_str(), 0);
    const Shot shot = FirstFrame(Stereo, {path});
    EXPECT_EQ(shot.run.exitCode, 3);
    EXPECT_NE(shot.run.err.find(path + ": permission denied; "), std::string::npos) << shot.run.err;
}

// In a process of its own, as a user who may not read the file (root reads every file, so a root
// run takes the identity of "nobody" first); exits 0 when the file is found unreadable.
[[noreturn]] void ProblemOfUnreadableFile(const std::string& path) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(2);
    std::string reason;
    std::exit(FindOpenProblem(path, reason) == OpenProblem::PermissionDenied && !FileExists(path) ? 0 : 1);
}

TEST(FormatsInProcess, AFileWithoutReadPermissionIsNotFoundForItsReason) {
    // A folder anyone may enter, holding a file nobody may read.
    char pattern[] = "/tmp/velaro-unreadable-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    chmod(dir.c_str(), 0755);
    const std::string path = WriteFileForTest(dir + "/secret.obj", "v 0 0 0\n");
    chmod(path.c_str(), 0);
    EXPECT_EXIT(ProblemOfUnreadableFile(path), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(OpenProblemText(OpenProblem::PermissionDenied, ""), "permission denied");
    std::filesystem::remove_all(dir);
}

TEST(Formats, OtherErrorsOpeningOrReadingAreInputOutputErrors) {
    // Reading a process's own memory from its start fails with an input/output error.
    const RunResult mem = RunProgram(Stereo, {"--script", "/dev/null", "/proc/self/mem"}, "");
    EXPECT_EQ(mem.exitCode, 1) << mem.out << mem.err;
    EXPECT_NE(mem.err.find("VELARO : input/output error in LoadAsciiMesh"), std::string::npos) << mem.err;
}

TEST(FormatsInProcess, TooManyOpenFilesIsAnInputOutputError) {
    const std::string path = WriteFileForTest(TempDirForTest() + "/model.asc", "Named object: \"A\"\r\n");
    EXPECT_EXIT(
        {
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 32;
            setrlimit(RLIMIT_NOFILE, &limit);
            while (dup(0) >= 0) {
            }
            ChooseSceneFromName(path);
        },
        ::testing::ExitedWithCode(1), "model.asc: input/output error: Too many open files");
}

TEST(FormatsInProcess, NoProcessForTheImporterEndsWithOne) {
    const std::string path = SampleDir + "torus.obj";
    EXPECT_EXIT(
        {
            ProgramName = "velaro-stereo";
            ChooseSceneFromName(path);
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 32;
            setrlimit(RLIMIT_NOFILE, &limit);
            while (dup(0) >= 0) {
            }
            // The model and its folder can be opened, but no pipe made.
            for (int fd : {29, 30, 31}) close(fd);
            BuildChosenScene();
        },
        ::testing::ExitedWithCode(1),
        "velaro-stereo: " + path + ": cannot import it: no pipe to a process of its own: Too many open files");
}

TEST(FormatsInProcess, NoProcessLeftForTheImporterEndsWithOne) {
    // A user with a limit of one process, who has that one: the importer's cannot be made. (Root's
    // processes are not limited, so a root run takes the identity of "nobody" first.)
    char pattern[] = "/tmp/velaro-nproc-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    chmod(dir.c_str(), 0755);
    const std::string path = WriteFileForTest(dir + "/torus.obj", ReadWhole(SampleDir + "torus.obj"));
    EXPECT_EXIT(
        {
            ProgramName = "velaro-mono";
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(2);
            ChooseSceneFromName(path);
            LeakCheckNow();
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 1;
            setrlimit(RLIMIT_NPROC, &limit);
            BuildChosenScene();
        },
        ::testing::ExitedWithCode(1),
        "velaro-mono: " + path + ": cannot import it: no process of its own: Resource temporarily unavailable");
    std::filesystem::remove_all(dir);
}

TEST(Formats, FilesHoldingNoMeshSayWhatTheyLookLike) {
    const std::string dir = TempDirForTest();
    // An STL under the ASCII reader's name, an empty file, an object without vertices: the ASCII
    // reader shows what it read (nothing), as it always has.
    struct Case {
        std::string name, bytes, says;
    };
    std::string png;
    {
        const std::string made = dir + "/made.png";
        RunProgram(Stereo, {"--script", WriteFileForTest(dir + "/s", "save " + made + "\n")}, "\n");
        png = ReadWhole(made);
    }
    ASSERT_FALSE(png.empty());
    for (const Case& c : std::vector<Case>{
             {"model.asc", ReadWhole(SampleDir + "torus.stl"),
              "no mesh found (it looks like a binary STL mesh; a name ending in .stl reads it as one)"},
             {"nothing", "", "no mesh found (the file is empty)"},
             {"empty-object.asc", "Named object: \"Nothing\"\r\n", "no mesh found"},
         }) {
        const std::string path = WriteFileForTest(dir + "/" + c.name, c.bytes);
        const RunResult r = RunProgram(Stereo, {"--script", "/dev/null", path}, "");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "velaro-stereo: " + path + ": " + c.says + "\n");
        EXPECT_NE(r.out.find("Ready."), std::string::npos);
        EXPECT_EQ(r.out.find("Cannot read the file"), std::string::npos) << "the ASCII reader's scene stays";
    }
    // What is plainly no mesh at all is refused with what it looks like: the boxes, exit code 3, and
    // no picture from --output. A text with a line the reader reads is not refused (above).
    for (const Case& c : std::vector<Case>{
             {"photo.png", png, "looks like a PNG picture, not a mesh"},
             {"picture.asc", png, "looks like a PNG picture, not a mesh"},
             {"README", "# A project\n\nIt shows meshes. Named objects are read.\n", "looks like a text file, not a mesh"},
             {"notes.asc", "Vertices and faces\r\nfollow later\r\n", "looks like a text file, not a mesh"},
             {"archive", "PK\x03\x04 and more", "looks like a ZIP archive, not a mesh"},
         }) {
        const std::string path = WriteFileForTest(dir + "/" + c.name, c.bytes);
        const RunResult r = RunProgram(Stereo, {"--script", "/dev/null", path}, "");
        EXPECT_EQ(r.exitCode, 3) << c.name;
        EXPECT_EQ(r.err, "velaro-stereo: " + path + ": " + c.says + "\n");
        EXPECT_NE(r.out.find("Cannot read the file"), std::string::npos) << c.name;
        const RunResult shot = RunProgram(Stereo, {"--output", dir + "/shot.png", path}, "");
        EXPECT_EQ(shot.exitCode, 3) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir + "/shot.png")) << c.name;
    }
}

TEST(Formats, TheAsciiReaderSaysWhatItDropped) {
    const std::string dir = TempDirForTest();
    // Five tori of 1024 faces: 5120 faces, of which 1920 do not fit; all 2560 vertices do.
    AscWriter five(false);
    for (int i = 0; i < 5; ++i) five.Object("Ring" + std::to_string(i), Torus(190, 65, 32, 16), AscLabels::Joined, "");
    const RunResult r = RunProgram(Stereo, {"--script", "/dev/null", WriteFileForTest(dir + "/five.asc", five.Finish())}, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("five.asc: 0 vertices and 1920 faces did not fit in the tables (3200 each) and were dropped\n"),
              std::string::npos) << r.err;
    // Seven: 3584 vertices (384 too many) and 7168 faces (3968 too many).
    AscWriter seven(false);
    for (int i = 0; i < 7; ++i) seven.Object("Ring" + std::to_string(i), Torus(190, 65, 32, 16), AscLabels::Joined, "");
    const RunResult s = RunProgram(Stereo, {"--script", "/dev/null", WriteFileForTest(dir + "/seven.asc", seven.Finish())}, "");
    EXPECT_NE(s.err.find("seven.asc: 384 vertices and 3968 faces did not fit"), std::string::npos) << s.err;
    // A face naming a vertex its object does not have.
    const std::string bad = "Named object: \"T\"\r\nVertex 0:  X: 0  Y: 0  Z: 0\r\nVertex 1:  X: 1  Y: 0  Z: 0\r\n"
                            "Vertex 2:  X: 0  Y: 1  Z: 0\r\nFace 0:  A:0 B:1 C:2\r\nFace 1:  A:0 B:1 C:3\r\n";
    const RunResult t = RunProgram(Stereo, {"--script", "/dev/null", WriteFileForTest(dir + "/bad.asc", bad)}, "");
    EXPECT_EQ(t.err.find("velaro-stereo: " + dir + "/bad.asc: 1 face named vertices outside their object and were dropped\n"), 0u) << t.err;
}

TEST(Formats, ASecondFileArgumentIsIgnoredAloud) {
    const RunResult r = RunProgram(Stereo, {"--script", "/dev/null", SampleDir + "torus.obj", "other.obj"}, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "velaro-stereo: other.obj: ignored (only the first file named is shown)\n");
}

TEST(Formats, HelpTellsTheOptionsAndTheExitCodes) {
    RunResult r = RunProgram(Mono, {"--help"}, "");
    std::replace(r.out.begin(), r.out.end(), '\n', ' ');  // wherever the help wraps its lines
    for (const char* text : {"--fit", "--no-fit", "Exit codes: 0", "1 an input/output error", "2 a usage error",
                             "3 the named mesh file"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

// The files to fit: the genuine ones beside the project and the project's own samples.
std::vector<std::string> FilesToFit(bool& genuine) {
    std::vector<std::string> files;
    genuine = std::filesystem::is_directory(PublicDir);
    if (genuine)
        for (const auto& entry : std::filesystem::directory_iterator(PublicDir)) {
            const std::string name = entry.path().string();
            if (name.size() > 4 && (name.substr(name.size() - 4) == ".asc" || name.substr(name.size() - 4) == ".ASC"))
                files.push_back(name);
        }
    for (const char* own : {"torus.asc", "icosphere.asc", "scene.asc", "torus.obj", "torus.3ds"})
        files.push_back(SampleDir + own);
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FormatsInProcess, FitShowsTheWholeObjectFillingAGoodPartOfTheScreen) {
    bool genuine = false;
    const std::vector<std::string> files = FilesToFit(genuine);
    if (!genuine) std::cout << "[ NOTE ] " << PublicDir << " is absent: only the project's samples are fitted\n";
    for (const std::string& file : files) {
        MeshFileName = file;
        SceneImport.fit = FitChoice::Fit;
        RecordingBackend* backend = RunLoopForTest("", false);
        // The last projection (the right eye's): every vertex of the object on the screen, a few
        // pixels inside its edges; together they span a good part of it.
        int left = 320, right = -1, top = 200, bottom = -1;
        for (int v = 1; v <= VertexCount; ++v) {
            if (v == LightMarkerVertexA || v == LightMarkerVertexB) continue;
            const ScreenPoint& p = ScreenTable[v - 1];
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        EXPECT_GE(left, 2) << file;
        EXPECT_LE(right, 317) << file;
        EXPECT_GE(top, 2) << file;
        EXPECT_LE(bottom, 197) << file;
        EXPECT_TRUE(right - left >= 320 / 3 || bottom - top >= 200 / 3)
            << file << ": spans " << right - left << " x " << bottom - top;
        int drawn = 0;
        for (uint8_t pixel : backend->atPoll) drawn += pixel != 0;
        EXPECT_GT(drawn, ScreenBytes / 40) << file;
        FinishViewerForTest();
    }
    SceneImport.fit = FitChoice::Default;
}

TEST(Formats, UnfittedFilesThatShowNothingSuggestFit) {
    const std::string dir = TempDirForTest();
    // A cube of edge 20 at the scale of 0.1 is a dot; one of 2000 around the eye holds it inside.
    const std::string small = WriteFileForTest(
        dir + "/small.asc", []{ AscWriter w(false); w.Object("Cube", Box({-10, -10, -10}, {10, 10, 10}), AscLabels::Joined, ""); return w.Finish(); }());
    const std::string huge = WriteFileForTest(
        dir + "/huge.asc", []{ AscWriter w(false); w.Object("Hall", Box({-1000, -1000, -1000}, {1000, 1000, 1000}), AscLabels::Joined, ""); return w.Finish(); }());
    const std::string hugeObj = WriteFileForTest(dir + "/huge.obj", ObjText("Hall", Box({-1000, -1000, -1000}, {1000, 1000, 1000})));
    struct Case {
        std::vector<std::string> args;
        std::string says;  // "" for no line at all
    };
    for (const Case& c : std::vector<Case>{
             {{small}, small + ": the first view shows almost nothing; --fit scales it to fill the view\n"},
             {{huge}, huge + ": the eye is inside the object; --fit scales it to fill the view\n"},
             {{"--no-fit", hugeObj}, hugeObj + ": the eye is inside the object; --fit scales it to fill the view\n"},
             {{"--fit", small}, ""},
             {{hugeObj}, ""},
             {{SampleDir + "torus.asc"}, ""},
         }) {
        std::vector<std::string> args = {"--script", "/dev/null"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = RunProgram(Mono, args, "");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, c.says.empty() ? "" : "velaro-mono: " + c.says);
    }
}

TEST(Formats, NoFitKeepsTheFilesUnitsScaledByATenth) {
    // The OBJ torus at the ASCII reader's scale looks as the ASCII torus does, and differs from the fit.
    const Shot unfitted = FirstFrame(Stereo, {"--no-fit", SampleDir + "torus.obj"});
    const Shot ascii = FirstFrame(Stereo, {SampleDir + "torus.asc"});
    const Shot fitted = FirstFrame(Stereo, {SampleDir + "torus.obj"});
    EXPECT_GT(Overlap(unfitted.png, ascii.png), 0.98);
    EXPECT_LT(Overlap(unfitted.png, fitted.png), 0.95);
}

}  // namespace
