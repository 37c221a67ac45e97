// Names opened beneath the model's folder as the importer's process opens them: what lies beneath
// opens, however the name is joined; what leads out (by "..", an absolute link, another folder's
// name) is outside, EXDEV.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <seccomp.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "system/files.h"
#include "system/read_beneath.h"
#include "tests/support/test_support.h"

namespace {

// A model's folder with files beneath it, links in and out of it, and a file beside it.
struct Folder {
    std::string dir, folder, out;
    Folder() : dir(TempDirForTest()), folder(dir + "/model/") {
        std::filesystem::create_directories(folder + "sub");
        WriteFileForTest(folder + "x.txt", "x");
        WriteFileForTest(folder + "sub/y.txt", "y");
        out = WriteFileForTest(dir + "/out.txt", "out");
        std::filesystem::create_symlink(out, folder + "absolute");
        std::filesystem::create_symlink("../out.txt", folder + "up");
        std::filesystem::create_symlink("sub/y.txt", folder + "inside");
    }
};

struct Case {
    std::string name;
    char first;        // the file's first byte, or 0 when it is outside
    char firstWalked;  // the same where the kernel has no openat2 (every link refused)
};

std::vector<Case> Cases(const Folder& f) {
    const std::string& m = f.folder;
    return {
        {m + "sub/y.txt", 'y', 'y'},     {m + "/sub/y.txt", 'y', 'y'},  {m + "sub/../x.txt", 'x', 'x'},
        {m + "./sub//y.txt", 'y', 'y'},  {m + "inside", 'y', 0},         {m + "..//out.txt", 0, 0},
        {m + "sub/../../out.txt", 0, 0}, {m + "absolute", 0, 0},         {m + "up", 0, 0},
        {f.out, 0, 0},                   {"/etc/passwd", 0, 0},          {f.dir + "/model2/x.txt", 0, 0},
    };
}

// Reads every case beneath the folder: the number of the first case that did not give what it
// should (1 on), 0 when all did.
int FirstWrongCase(const Folder& f, bool walked) {
    const int folderFd = open(f.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int modelFd = open((f.folder + "x.txt").c_str(), O_RDONLY | O_CLOEXEC);
    if (folderFd < 0 || modelFd < 0) return 100;
    ReadBeneath(folderFd, f.folder, modelFd, f.folder + "x.txt");
    int number = 0, wrong = 0;
    for (const Case& c : Cases(f)) {
        ++number;
        const char expected = walked ? c.firstWalked : c.first;
        InputFile* file = OpenInputFile(c.name);
        std::string reason;
        char byte = 0;
        const bool right = expected == 0 ? file == nullptr && FindOpenProblem(c.name, reason) == OpenProblem::Outside
                                         : file != nullptr && ReadInputFile(file, &byte, 1) == 1 && byte == expected;
        if (file != nullptr) CloseInputFile(file);
        if (!right && wrong == 0) wrong = number;
    }
    ReadBeneath(-1, "", -1, "");
    close(modelFd);
    close(folderFd);
    return wrong;
}

TEST(ReadBeneath, NamesBeneathTheFolderOpenAndEveryOtherIsOutside) {
    const Folder f;
    EXPECT_EQ(FirstWrongCase(f, false), 0);
    EXPECT_EQ(OpenProblemText(OpenProblem::Outside, ""), "outside the model's folder");
    // The model is its descriptor, read at each opening's own position and never closed by it.
    const int modelFd = open((f.folder + "x.txt").c_str(), O_RDONLY | O_CLOEXEC);
    const int folderFd = open(f.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ReadBeneath(folderFd, f.folder, modelFd, f.folder + "x.txt");
    InputFile* a = OpenInputFile(f.folder + "x.txt");
    InputFile* b = OpenInputFile(f.folder + "x.txt");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    char first = 0, again = 0;
    EXPECT_EQ(ReadInputFile(a, &first, 1), 1u);
    EXPECT_EQ(ReadInputFile(b, &again, 1), 1u);
    EXPECT_EQ(first, 'x');
    EXPECT_EQ(again, 'x');
    CloseInputFile(a);
    CloseInputFile(b);
    EXPECT_GE(fcntl(modelFd, F_GETFD), 0) << "the model's descriptor stays open";
    ReadBeneath(-1, "", -1, "");
    close(modelFd);
    close(folderFd);
}

// Where the kernel has no openat2 (here: a filter that answers it as such a kernel does), the
// walk part by part gives the same answers, but that it follows no link at all.
TEST(ReadBeneath, WithoutOpenat2TheWalkKeepsToTheFolderAndFollowsNoLink) {
    const Folder f;
    EXPECT_EXIT(
        {
            scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
            if (ctx == nullptr || seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(openat2), 0) != 0 ||
                seccomp_load(ctx) != 0)
                std::_Exit(101);
            std::_Exit(FirstWrongCase(f, true));
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
