// The importer's process through the real programs: limits of memory and time, stops by signal,
// its death with the viewer, references outside the model's folder, and files that once tripped
// the simplifier or showed nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

const std::string Stereo = VELARO_STEREO_EXE;
const std::string Mono = VELARO_MONO_EXE;
// The trailing slash lets the cases below append a bare file name.
const std::string DataDir = std::string(VELARO_SOURCE_DIR) + "/tests/data/";

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro above under -fsanitize=address. The constant serves two tests: the memory
// cases are skipped when it is set, and the nested-frames test then accepts a sanitizer report
// ahead of the viewer's own line.
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif

// Makes a file that claims `size` bytes but holds no data: growing an empty file leaves a hole
// that reads as zeros, so gigabytes cost almost no disk where the file system supports holes. The
// file is written first because resize_file throws on a path that does not exist. Returns the path
// so that the call can stand inside a table of cases.
std::string SparseFile(const std::string& path, long long size) {
    WriteFileForTest(path, "");
    std::filesystem::resize_file(path, static_cast<uintmax_t>(size));
    return path;
}

// An OBJ of 300,000 one-triangle objects: the importer takes minutes over it.
std::string SlowObj(const std::string& dir) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // All the objects share the same three vertices, since OBJ indices count through the whole
    // file and do not restart at an "o" line. The file stays small while the number of objects is
    // large.
    for (int i = 0; i < 300000; ++i) text += "o p" + std::to_string(i) + "\nf 1 2 3\n";
    return WriteFileForTest(dir + "/slow.obj", text);
}

// An entry of a ZIP archive: its name and its bytes, head, then `blanks` spaces, then tail.
struct ZipEntry {
    std::string name, head;
    size_t blanks = 0;
    // The default lets an entry be given as just a name and a head, as the first two parts of the
    // 3MF package are.
    std::string tail = {};
};

// A ZIP archive of the entries, each compressed with deflate as it is made (the blanks never stand
// in memory whole).
std::string Zip(const std::vector<ZipEntry>& entries) {
    // ZIP stores its numbers low byte first. The cast to char keeps the low eight bits, so put16
    // drops whatever lies above bit 15, and put32 relies on that to write its low half first:
    // 0x04034b50 comes out as the bytes 50 4b 03 04.
    const auto put16 = [](std::string& out, uint32_t v) { out += {char(v), char(v >> 8)}; };
    const auto put32 = [&](std::string& out, uint32_t v) { put16(out, v), put16(out, v >> 16); };
    // `out` collects the local headers with their data, while `directory` collects the matching
    // central records. The directory can be appended only after the last entry, because a ZIP
    // reader finds it through the end record.
    std::string out, directory;
    for (const ZipEntry& entry : entries) {
        z_stream z{};
        // Negative window bits ask zlib for a raw deflate stream without its own header and
        // checksum, which is the form a ZIP entry holds.
        EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
        std::string packed;
        uint32_t crc = crc32(0, nullptr, 0);
        size_t size = 0;
        const std::string block(size_t{1} << 20, ' ');
        // Compresses the next n bytes of the entry and appends the result to `packed`. The
        // checksum and `size` are taken over the bytes before compression, as the ZIP headers
        // require, so each piece must pass through here once and in order.
        const auto feed = [&](const std::string& bytes, size_t n, int flush) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n));
            size += n;
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
            z.avail_in = static_cast<uInt>(n);
            // A chunk filled to the end may mean that zlib still holds output, so the loop goes on
            // until a call leaves room in it. With Z_FINISH that is also the sign that the stream
            // has been closed.
            do {
                char chunk[65536];
                z.next_out = reinterpret_cast<Bytef*>(chunk);
                z.avail_out = sizeof chunk;
                deflate(&z, flush);
                packed.append(chunk, sizeof chunk - z.avail_out);
            } while (z.avail_out == 0 || z.avail_in > 0);
        };
        feed(entry.head, entry.head.size(), Z_NO_FLUSH);
        // The same block of 1 MiB is fed again and again: 640 MiB of blanks take 640 turns, and a
        // remainder smaller than a block goes in a last, shorter one.
        for (size_t left = entry.blanks; left > 0;) {
            const size_t n = std::min(left, block.size());
            feed(block, n, Z_NO_FLUSH);
            left -= n;
        }
        // This call must be made even when the tail is empty, since Z_FINISH is what writes the
        // end of the deflate stream.
        feed(entry.tail, entry.tail.size(), Z_FINISH);
        deflateEnd(&z);
        // Where this entry's local header will begin, taken before anything of it is written; the
        // central record below points back to it.
        const uint32_t at = static_cast<uint32_t>(out.size());
        // Version 2.0, no flags, deflate, 1980-01-01 00:00.
        const auto common = [&](std::string& to) {
            put16(to, 20), put16(to, 0), put16(to, 8), put16(to, 0), put16(to, 0x21);
            put32(to, crc), put32(to, static_cast<uint32_t>(packed.size())), put32(to, static_cast<uint32_t>(size));
            put16(to, static_cast<uint32_t>(entry.name.size())), put16(to, 0);
        };
        put32(out, 0x04034b50);
        common(out);
        out += entry.name + packed;
        put32(directory, 0x02014b50);
        // The central record has one more version field, the one that made the archive, before the
        // shared part. After it come the comment length, the disk number, two attribute fields and
        // the offset of the local header, then the name.
        put16(directory, 20);
        common(directory);
        put16(directory, 0), put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, at);
        directory += entry.name;
    }
    const uint32_t start = static_cast<uint32_t>(out.size());
    out += directory;
    // The end record: two disk numbers, the entry count twice (for this disk and in total), the
    // directory's size and offset, and an empty comment. `start` was taken before the directory
    // was appended, so it is the offset of its first record.
    put32(out, 0x06054b50), put16(out, 0), put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size())), put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(directory.size())), put32(out, start), put16(out, 0);
    return out;
}

// A 3MF package of under a megabyte whose model unpacks to 640 MiB (of blanks).
std::string ZipBomb3mf() {
    return Zip({{"[Content_Types].xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
                 "package/2006/content-types\"><Default Extension=\"rels\" ContentType=\"application/"
                 "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"model\" ContentType=\""
                 "application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/></Types>"},
                {"_rels/.rels",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats."
                 "org/package/2006/relationships\"><Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" Type=\""
                 "http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/></Relationships>"},
                {"3D/3dmodel.model",
                 "<?xml version=\"1.0\"?><model unit=\"millimeter\" "
                 "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\"><resources>",
                 size_t{640} << 20, "</resources><build/></model>"}});
}

// An OBJ of one polygon with 200,000 corners on a circle: its triangulation takes minutes.
std::string WideFaceObj(const std::string& dir) {
    std::string text, face = "f";
    for (int i = 0; i < 200000; ++i) {
        const double a = 2 * M_PI * i / 200000;
        text += "v " + std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)) + " 0\n";
        // OBJ counts vertices from 1, so the corner made at i = 0 is number 1. Corner i stands at
        // angle 2πi/200000; i = 50000, for example, gives (0, 1). Vertices and face are built in
        // step and joined at the end, so the one face line follows all the vertices it names.
        face += " " + std::to_string(i + 1);
    }
    return WriteFileForTest(dir + "/wide.obj", text + face + "\n");
}

// The processes the program has started (its children), from /proc.
std::vector<pid_t> Children(pid_t pid) {
    // The kernel lists children per thread, and this reads the list of the main thread, whose id
    // equals the process id. If the file cannot be opened the result is empty, which the callers
    // treat as "not started yet" and ask again.
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    pid_t child;
    while (in >> child) children.push_back(child);
    return children;
}

// A process that has ended (or is an unreaped zombie) is gone.
bool Gone(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) return true;
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The state letter follows the program's name, which stands in parentheses and may itself hold
    // spaces or parentheses. Searching for the last one is what makes this reliable: in "12 (a) b)
    // Z 1" the state is two characters past the second ")". Text without the expected form counts
    // as still running.
    const size_t paren = all.rfind(')');
    return paren != std::string::npos && paren + 2 < all.size() && (all[paren + 2] == 'Z' || all[paren + 2] == 'X');
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // A directory iterator gives no particular order; sorting lets the result be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ImportLimits, RunawayFilesEndWithTheLimitTheyReached) {
    const std::string dir = TempDirForTest();
    const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n");
    // A buffer of 4 GB beside a glTF of a few hundred bytes, a material library of 4 GB.
    std::filesystem::create_directory(dir + "/gltf");
    SparseFile(dir + "/gltf/big.bin", 4LL << 30);
    // The sizes agree with each other, so the file is not turned down as inconsistent: 357,913,941
    // vectors of three 4-byte floats take 4,294,967,292 bytes, which just fits the buffer of
    // 4,294,967,296.
    const std::string gltf = WriteFileForTest(
        dir + "/gltf/big.gltf",
        R"({"asset":{"version":"2.0"},"buffers":[{"uri":"big.bin","byteLength":4294967296}],)"
        R"("bufferViews":[{"buffer":0,"byteLength":4294967296}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":357913941,"type":"VEC3"}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}]})");
    std::filesystem::create_directory(dir + "/mtl");
    SparseFile(dir + "/mtl/huge.mtl", 4LL << 30);
    const std::string mtl = WriteFileForTest(dir + "/mtl/m.obj", "mtllib huge.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    struct Case {
        std::string what, file;
        std::vector<std::string> options;
        std::string says;
        // Marks the cases that end at the memory limit, so that they can be skipped where that
        // limit does not apply or its message differs.
        bool memory;
    };
    // The files are written while this table is built, before the first run. The package that
    // unpacks to 640 MiB is not made under the sanitizer; its empty path is never used, because
    // that case is then skipped.
    const std::vector<Case> cases = {
        {"an OFF claiming 500 million vertices",
         WriteFileForTest(dir + "/big.off", "OFF\n500000000 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"), {},
         "cannot import it: the importer needed more than 512 MB", true},
        {"a glTF whose buffer is 4 GB", gltf, {}, "cannot import it: the importer needed more than 512 MB", true},
        {"an OBJ whose material library is 4 GB", mtl, {}, "cannot import it: the importer needed more than 512 MB",
         true},
        {"a 3MF package of under a megabyte that unpacks to 640 MiB",
         AddressSanitizer ? "" : WriteFileForTest(dir + "/bomb.3mf", ZipBomb3mf()), {},
         "cannot import it: the importer needed more than 512 MB", true},
        {"an OBJ of 300,000 objects", SlowObj(dir), {"--import-limit", "1"},
         "cannot import it: the importer gave up after 1 s", false},
        {"an OBJ with one face of 200,000 corners", WideFaceObj(dir), {"--import-limit", "1"},
         "cannot import it: the importer gave up after 1 s", false},
        // The importer never reaches the end of these: a PLY header without its end, an SMD node
        // list without its end.
        {"a PLY whose header never ends", DataDir + "endless-header.ply", {"--import-limit", "1"},
         "cannot import it: the importer gave up after 1 s", false},
        {"an SMD whose node list never ends", DataDir + "endless-nodes.smd", {"--import-limit", "2"},
         "cannot import it: the importer gave up after 2 s", false},
        // The ASCII reader keeps to the same limit: a terabyte of zeros would take it minutes.
        {"a sparse terabyte read as an ASCII mesh", SparseFile(dir + "/huge.asc", 1LL << 40), {"--import-limit", "1"},
         "cannot import it: the reader gave up after 1 s", false},
    };
    for (const Case& c : cases) {
        if (c.memory && AddressSanitizer) continue;  // no address-space limit under the sanitizer
        // Under qemu-user (VELARO_EMULATED=1) the emulator's own mappings count against the limit,
        // and it aborts when one fails: the limit holds, but its message is the emulator's.
        if (c.memory && std::getenv("VELARO_EMULATED") != nullptr) continue;
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--script", save, c.file});
        ChildProcess run(Mono, args);
        // The first Wait tells a program that hangs (-1) from one that ended, and stops the test
        // there. The second asks for the exit code of the ended program again.
        ASSERT_NE(run.Wait(), -1) << c.what << ": still running";
        EXPECT_EQ(run.Wait(), 3) << c.what << "\n" << run.Err();
        // The whole error output is compared, so a second message, or one from the importer
        // itself, fails the case as well.
        EXPECT_EQ(run.Err(), "velaro-mono: " + c.file + ": " + c.says + "\n") << c.what;
        EXPECT_NE(run.Out().find("Cannot read the file\n"), std::string::npos) << c.what << ": the box scene";
    }
}

TEST(ImportLimits, SignalsStopTheImportAtOnceAndEndTheViewerWithZero) {
    const std::string dir = TempDirForTest();
    const std::string slow = SlowObj(dir);
    const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/never.png\n");
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ChildProcess run(Stereo, {"--script", save, slow});
        std::vector<pid_t> importer;
        // The condition keeps the list it tests, so the importer's id is known before the signal
        // is sent; afterwards the viewer's entry in /proc is gone and the id could not be looked
        // up. Waiting for the child also makes sure the signal arrives once the import has begun.
        ASSERT_TRUE(WaitFor([&] { return !(importer = Children(run.Pid())).empty(); })) << run.Err();
        run.Signal(sig);
        EXPECT_EQ(run.Wait(60000), 0) << strsignal(sig) << "\n" << run.Err();
        EXPECT_EQ(run.Err(), "") << strsignal(sig) << ": nothing to report";
        // Checked without waiting: the importer has to be gone by the time the viewer has exited.
        // The picture that must not exist shows that the script never got as far as its save.
        EXPECT_TRUE(Gone(importer[0])) << "the importer was stopped with the viewer";
        EXPECT_FALSE(std::filesystem::exists(dir + "/never.png"));
    }
}

TEST(ImportLimits, TheImporterDiesWithTheViewer) {
    const std::string dir = TempDirForTest();
    ChildProcess run(Mono, {"--script", WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n"), SlowObj(dir)});
    std::vector<pid_t> importer;
    ASSERT_TRUE(WaitFor([&] { return !(importer = Children(run.Pid())).empty(); }));
    // SIGKILL cannot be caught, so the viewer has no chance to stop its child. That is why the
    // importer is given time to end below, unlike in the test of the other signals. Wait reports
    // the death as 128 + 9 = 137.
    run.Signal(SIGKILL);
    EXPECT_EQ(run.Wait(), 128 + SIGKILL);
    EXPECT_TRUE(WaitFor([&] { return Gone(importer[0]); })) << "no importer left running as an orphan";
}

TEST(ImportLimits, ReferencesOutsideTheModelsFolderAreRefusedByName) {
    const std::string dir = TempDirForTest();
    std::filesystem::create_directories(dir + "/model/parts");
    WriteFileForTest(dir + "/secret.mtl", "newmtl red\nKd 1 0 0\n");
    WriteFileForTest(dir + "/model/parts/inside.mtl", "newmtl blue\nKd 0 0 1\n");
    // The link lies inside the model's folder and its target outside, so a check of the written
    // path alone would let it through.
    std::filesystem::create_symlink(dir + "/secret.mtl", dir + "/model/link.mtl");
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n");
    struct Case {
        std::string name, text, refused;  // refused: "" when nothing is
        // A refused material library still leaves the triangle to show, so the OBJ cases end with
        // 0. The glTF keeps its positions (3 × 12 = 36 bytes) in the refused buffer, has nothing
        // left to show and ends with 3.
        int code;
    };
    const std::vector<Case> cases = {
        {"up.obj", "mtllib ../secret.mtl\n" + triangle, dir + "/model/../secret.mtl", 0},
        {"link.obj", "mtllib link.mtl\n" + triangle, dir + "/model/link.mtl", 0},
        {"inside.obj", "mtllib parts/inside.mtl\n" + triangle, "", 0},
        {"shadow.gltf",
         R"({"asset":{"version":"2.0"},"buffers":[{"uri":"../../../../../../../../etc/shadow","byteLength":36}],)"
         R"("bufferViews":[{"buffer":0,"byteLength":36}],)"
         R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],)"
         R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}]})",
         dir + "/model/../../../../../../../../etc/shadow", 3},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFileForTest(dir + "/model/" + c.name, c.text);
        ChildProcess run(Mono, {"--script", save, path});
        EXPECT_EQ(run.Wait(), c.code) << c.name << "\n" << run.Err();
        // The path is reported as the reference spells it, joined to the model's folder: ".." is
        // not resolved and a link is not replaced by its target. The line must open the error
        // output, but more may follow, as the failed glTF needs.
        const std::string line = "velaro-mono: " + path + ": " + c.refused + ": not read (outside the model's folder)\n";
        if (c.refused.empty())
            EXPECT_EQ(run.Err().find("not read"), std::string::npos) << c.name << "\n" << run.Err();
        else
            EXPECT_EQ(run.Err().find(line), 0u) << c.name << "\n" << run.Err();
    }
}

// A binary STL of one large triangle and a tight cluster of small ones: the coarse pass leaves
// fewer triangles than the room, which once made the simplifier assert.
std::string LargeAndCluster(int small) {
    AscMesh mesh;
    mesh.vertices = {{-100, -100, 0}, {100, -100, 0}, {0, 100, 0}};
    mesh.faces = {{0, 1, 2}};
    for (int i = 0; i < small; ++i) {
        // The small triangles stand in rows of 250, one step of 0.0001 apart; i = 251 lands at
        // (0.0001, 0.0001). With 60,000 of them the cluster measures about 0.025 by 0.024, beside
        // a large triangle 200 units wide.
        const double x = (i % 250) * 1e-4, y = (i / 250) * 1e-4;
        // Taken before the three corners are added, so it is the index of the first of them: 3 for
        // the first small triangle, after the large one's 0 to 2. No corners are shared between
        // triangles.
        const int base = static_cast<int>(mesh.vertices.size());
        mesh.vertices.push_back({x, y, 1});
        mesh.vertices.push_back({x + 1e-4, y, 1});
        mesh.vertices.push_back({x, y + 1e-4, 1});
        mesh.faces.push_back({base, base + 1, base + 2});
    }
    return BinaryStl("cluster", mesh);
}

TEST(ImportLimits, FilesThatOnceTrippedTheSimplifierOrShowedNothingShow) {
    const std::string dir = TempDirForTest();
    std::string cubes;
    for (int i = 0; i < 5000; ++i) {
        // Cubes of side 1 on a grid with 70 to a row and a spacing of 3, so they do not touch. For
        // i = 71 this gives x = 3, y = 3 and b = 568, the number of vertices written before this
        // cube.
        const int x = (i % 70) * 3, y = i / 70 * 3, b = i * 8;
        cubes += "o c" + std::to_string(i) + "\n";
        for (int k = 0; k < 8; ++k)
            cubes += "v " + std::to_string(x + (k & 1)) + " " + std::to_string(y + (k >> 1 & 1)) + " " +
                     std::to_string(k >> 2) + "\n";
        // The six sides as corner numbers from 1 within a cube; adding b makes them file-wide.
        // Bits 0, 1 and 2 of k choose x, y and z, so "1 3 4 2" is the side at z = 0. In all that
        // is 30,000 squares, or 60,000 triangles once split.
        for (const char* q : {"1 3 4 2", "5 6 8 7", "1 2 6 5", "3 7 8 4", "1 5 7 3", "2 4 8 6"}) {
            std::istringstream in(q);
            cubes += "f";
            int n;
            while (in >> n) cubes += " " + std::to_string(b + n);
            cubes += "\n";
        }
    }
    struct Case {
        std::string name, bytes;
    };
    const std::vector<Case> cases = {
        {"cubes.obj", cubes},
        {"cluster.stl", LargeAndCluster(60000)},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFileForTest(dir + "/" + c.name, c.bytes);
        const std::string picture = dir + "/" + c.name + ".png";
        // The script is written anew for each case because it names that case's picture.
        const RunResult run = RunProgram(Mono, {"--script", WriteFileForTest(dir + "/s.txt", "save " + picture + "\n"), path}, "");
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
        EXPECT_EQ(run.err, "") << c.name;
        IndexedPng png;
        ASSERT_TRUE(ReadIndexedPng(picture, png)) << c.name;
        size_t drawn = 0;
        // Pixels with palette index 0 count as background, so an empty picture gives 0 here even
        // though the program ended well.
        for (uint8_t p : png.pixels) drawn += p != 0;
        EXPECT_GT(drawn, 100u) << c.name << ": something is drawn";
    }
}

TEST(ImportLimits, ASphereOfNoSizeIsNoMeshRatherThanACrash) {
    // 81,920 triangles placed all in one point (a sphere of radius 0): nothing to show, said so, and
    // the simplifier is not tripped by what its first pass leaves.
    const std::string dir = TempDirForTest();
    // The triangle count above follows from the tessellation level: 20 × 4^6 = 81,920.
    const std::string path = WriteFileForTest(dir + "/point.nff", "tess 6\nf 1 1 1 1 1\ns 0 0 0 0\n");
    const RunResult run = RunProgram(Mono, {"--script", WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n"), path}, "");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "velaro-mono: " + path + ": all of its faces have no area\n");
}

TEST(ImportLimits, AFileOfDeeplyNestedFramesCostsOnlyTheImporter) {
    // 200,000 frames, each inside the one before.
    std::string x = "xof 0303txt 0032\n";
    for (int i = 0; i < 200000; ++i) x += "Frame f" + std::to_string(i) + " {\n";
    x += "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    // Each frame is closed again, so the depth of the nesting is the file's one peculiarity.
    for (int i = 0; i < 200000; ++i) x += "}\n";
    const std::string dir = TempDirForTest();
    const std::string path = WriteFileForTest(dir + "/nested.x", x);
    const RunResult run = RunProgram(Mono, {"--script", WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n"), path}, "");
    EXPECT_EQ(run.exitCode, 3) << run.err;
    // A sanitizer build hears the importer's report of the overflow first.
    EXPECT_EQ(run.err.find("velaro-mono: " + path + ": cannot import it: ") == 0,
              !AddressSanitizer || run.err.find("AddressSanitizer") == std::string::npos)
        << run.err;
    // The viewer's message has to appear in either build. The comparison above adds where: at the
    // very start in a plain build, and under the sanitizer at the start exactly when no sanitizer
    // report is in the output.
    EXPECT_NE(run.err.find("velaro-mono: " + path + ": cannot import it: "), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Cannot read the file\n"), std::string::npos);
    // The picture is there because the viewer went on to run its script after the failed import,
    // and the exact list shows that neither process left another file in the folder.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"nested.x", "p.png", "s.txt"}));
}

}  // namespace
