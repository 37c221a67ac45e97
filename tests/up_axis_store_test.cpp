// The up-axis store in the state folder: a choice comes back for the same file, is forgotten on
// request, is written whole, and a damaged or unwritable store is passed over without harm.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "system/up_axis_store.h"
#include "tests/support/test_support.h"

namespace {

// A state folder of the test's own for the store.
class UpAxisStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TempDirForTest();
        setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_STATE_HOME"); }

    static std::string Remembered(const std::string& path, uint64_t bytes) {
        std::string problem;
        const std::string axis = RememberedUpAxis(path, bytes, problem);
        EXPECT_EQ(problem, "");
        return axis;
    }
    std::string Store() const { return dir_ + "/state/velaro/up-axes"; }

    std::string dir_;
};

TEST_F(UpAxisStore, AChoiceComesBackForTheSameFileAndIsForgottenOnRequest) {
    const std::string model = "/models/a b.obj", other = "/models/other.obj";
    EXPECT_EQ(Remembered(model, 8), "");
    std::string reason;
    ASSERT_TRUE(RememberUpAxis(model, 8, "+Z", reason)) << reason;  // the folders are made
    EXPECT_EQ(Remembered(model, 8), "+Z");
    // A later choice replaces the first; another file keeps its own.
    ASSERT_TRUE(RememberUpAxis(other, 20, "-X", reason)) << reason;
    ASSERT_TRUE(RememberUpAxis(model, 8, "-Y", reason)) << reason;
    EXPECT_EQ(Remembered(model, 8), "-Y");
    EXPECT_EQ(Remembered(other, 20), "-X");
    EXPECT_EQ(ReadFileForTest(Store()), "velaro up axes 1\n-X 20 " + other + "\n-Y 8 " + model + "\n");
    // Forgotten: the entry goes, and with the last one the store's file.
    ASSERT_TRUE(RememberUpAxis(model, 8, "", reason)) << reason;
    EXPECT_EQ(Remembered(model, 8), "");
    EXPECT_EQ(Remembered(other, 20), "-X");
    ASSERT_TRUE(RememberUpAxis(other, 20, "", reason)) << reason;
    EXPECT_FALSE(FileExistsForTest(Store()));
    ASSERT_TRUE(RememberUpAxis(other, 20, "", reason)) << reason;  // nothing left to forget
}

TEST_F(UpAxisStore, TheSamePathHoldingAFileOfAnotherSizeHasNoChoice) {
    std::string reason;
    ASSERT_TRUE(RememberUpAxis("/m.obj", 8, "+Z", reason)) << reason;
    EXPECT_EQ(Remembered("/m.obj", 16), "");
    // Its new choice takes the old one's place.
    ASSERT_TRUE(RememberUpAxis("/m.obj", 16, "+X", reason)) << reason;
    EXPECT_EQ(ReadFileForTest(Store()), "velaro up axes 1\n+X 16 /m.obj\n");
}

TEST_F(UpAxisStore, TheOldestChoiceGoesWhenTheStoreIsFull) {
    std::string reason;
    for (size_t i = 0; i <= MostRememberedAxes; ++i)
        ASSERT_TRUE(RememberUpAxis("/m" + std::to_string(i), 1, "+Z", reason)) << reason;
    EXPECT_EQ(Remembered("/m0", 1), "");
    EXPECT_EQ(Remembered("/m1", 1), "+Z");
    EXPECT_EQ(Remembered("/m" + std::to_string(MostRememberedAxes), 1), "+Z");
}

TEST_F(UpAxisStore, ADamagedStoreIsPassedOverWithOneLineAndReplacedByTheNextChoice) {
    const std::string valid = "velaro up axes 1\n+Z 8 /m.obj\n";
    ASSERT_EQ(mkdir((dir_ + "/state").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir_ + "/state/velaro").c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    };
    for (const Case& c : std::vector<Case>{
             {"another header", "velaro up axes 2\n+Z 8 /m.obj\n", "line 1 is not the store's header"},
             {"a line cut short", valid.substr(0, valid.size() - 1), "line 2 is cut short"},
             {"a size that is no number", "velaro up axes 1\n+Z 8x /m.obj\n", "line 2 is not an entry"},
             {"a relative path", "velaro up axes 1\n+Z 8 m.obj\n", "line 2 is not an entry"},
             {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "line 1 is not the store's header"},
             {"nothing", "", "empty"},
             {"too much", valid + std::string(MostUpAxisStoreBytes, '#'), "longer than"},
         }) {
        SCOPED_TRACE(c.what);
        WriteFileForTest(Store(), c.bytes);
        std::string problem;
        EXPECT_EQ(RememberedUpAxis("/m.obj", 8, problem), "");
        EXPECT_NE(problem.find(Store() + ": "), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
        std::string reason;
        ASSERT_TRUE(RememberUpAxis("/m.obj", 8, "-Z", reason)) << reason;
        EXPECT_EQ(ReadFileForTest(Store()), "velaro up axes 1\n-Z 8 /m.obj\n");
    }
}

TEST_F(UpAxisStore, AStoreThatCannotBeWrittenOrFoundIsNoError) {
    std::string reason, problem;
    // A state folder that cannot be made (a file stands in its way): nothing is remembered, and
    // nothing read is an error.
    WriteFileForTest(dir_ + "/state", "not a folder");
    EXPECT_FALSE(RememberUpAxis("/m.obj", 8, "+Z", reason));
    EXPECT_NE(reason.find("Not a directory"), std::string::npos) << reason;
    EXPECT_EQ(RememberedUpAxis("/m.obj", 8, problem), "");
    EXPECT_EQ(problem, "");
    // A read-only folder (where the user is not the superuser, who writes there anyway).
    unlink((dir_ + "/state").c_str());
    ASSERT_EQ(mkdir((dir_ + "/state").c_str(), 0500), 0);
    if (geteuid() != 0) {
        EXPECT_FALSE(RememberUpAxis("/m.obj", 8, "+Z", reason));
        EXPECT_NE(reason.find("Permission denied"), std::string::npos) << reason;
    }
    EXPECT_EQ(RememberedUpAxis("/m.obj", 8, problem), "");
    EXPECT_EQ(problem, "");
    chmod((dir_ + "/state").c_str(), 0700);
    // A path not known (the system could not tell it) or on two lines, a word that is no axis.
    for (const std::string& path : {std::string(""), std::string("/a\nb.obj"), std::string("m.obj")}) {
        EXPECT_FALSE(RememberUpAxis(path, 8, "+Z", reason)) << path;
        EXPECT_EQ(RememberedUpAxis(path, 8, problem), "");
        EXPECT_EQ(problem, "");
    }
    EXPECT_FALSE(RememberUpAxis("/m.obj", 8, "up axis", reason));
}

TEST_F(UpAxisStore, TheStateFolderFollowsXdgStateHomeElseHome) {
    const char* home = std::getenv("HOME");
    const std::string keptHome = home != nullptr ? home : "";
    struct Case {
        const char* state;  // nullptr: unset
        const char* home;
        std::string folder;
    };
    for (const Case& c : std::vector<Case>{
             {"/xdg/state", "/home/u", "/xdg/state/velaro"},
             {nullptr, "/home/u", "/home/u/.local/state/velaro"},
             {"relative/state", "/home/u", "/home/u/.local/state/velaro"},
             {nullptr, nullptr, ""},
         }) {
        if (c.state != nullptr) setenv("XDG_STATE_HOME", c.state, 1); else unsetenv("XDG_STATE_HOME");
        if (c.home != nullptr) setenv("HOME", c.home, 1); else unsetenv("HOME");
        EXPECT_EQ(ViewerStateFolder(), c.folder);
        EXPECT_EQ(UpAxisStorePath(), c.folder.empty() ? "" : c.folder + "/up-axes");
    }
    std::string reason;
    EXPECT_FALSE(RememberUpAxis("/m.obj", 8, "+Z", reason));  // no folder at all
    EXPECT_NE(reason.find("no state folder"), std::string::npos) << reason;
    setenv("HOME", keptHome.c_str(), 1);
}

}  // namespace
