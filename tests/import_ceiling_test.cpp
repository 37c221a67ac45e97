// The default limits follow the bytes a file occupies, not the size it claims: a sparse terabyte
// (a block on the disk: one started megabyte) ends with its message within the 33 s such a file
// gets, whether the importer or the ASCII reader reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

const std::string Mono = VELARO_MONO_EXE;

TEST(ImportCeiling, ASparseTerabyteEndsWithinTheLimitItsStoredBytesGive) {
    const std::string dir = TempDirForTest();
    const std::string save = WriteFileForTest(dir + "/s.txt", "save " + dir + "/p.png\n");
    struct Case {
        std::string name, says;
    };
    const std::vector<Case> cases = {
        {"huge.obj", "cannot import it: the importer gave up after 33 s"},
        {"huge.asc", "cannot import it: the reader gave up after 33 s"},
    };
    std::vector<std::string> paths;
    std::vector<ChildProcess> runs(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // A line to begin with, then a hole of a terabyte.
        paths.push_back(WriteFileForTest(dir + "/" + cases[i].name, cases[i].name == "huge.obj" ? "v 0 0 0\n" : "Named object: \"A\"\n"));
        std::filesystem::resize_file(paths[i], 1ull << 40);
        ASSERT_TRUE(runs[i].Start({Mono, "--script", save, paths[i]}, InFolder(dir, cases[i].name)));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_NE(runs[i].Wait(120000), -1) << cases[i].name << ": still running after two minutes";
        EXPECT_EQ(runs[i].Wait(), 3) << cases[i].name << "\n" << runs[i].Err();
        EXPECT_EQ(runs[i].Err(), "velaro-mono: " + paths[i] + ": " + cases[i].says + "\n");
    }
}

}  // namespace
