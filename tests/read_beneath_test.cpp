// Names opened beneath the model's folder as the importer's process opens them: what lies beneath
// opens, however the name is joined; what leads out (by "..", an absolute link, another folder's
// name) is outside, EXDEV.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "system/files.h"
#include "system/read_beneath.h"
#include "tests/support/test_support.h"

namespace {

TEST(ReadBeneath, NamesBeneathTheFolderOpenAndEveryOtherIsOutside) {
    const std::string dir = TempDirForTest();
    const std::string folder = dir + "/model/";
    std::filesystem::create_directories(folder + "sub");
    WriteFileForTest(folder + "x.txt", "x");
    WriteFileForTest(folder + "sub/y.txt", "y");
    const std::string out = WriteFileForTest(dir + "/out.txt", "out");
    std::filesystem::create_symlink(out, folder + "absolute");
    std::filesystem::create_symlink("../out.txt", folder + "up");
    std::filesystem::create_symlink("sub/y.txt", folder + "inside");
    const int folderFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int modelFd = open((folder + "x.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    ReadBeneath(folderFd, folder, modelFd, folder + "x.txt");
    struct Case {
        std::string name;
        char first;  // the file's first byte, or 0 when it is outside
    };
    const std::vector<Case> cases = {
        {folder + "sub/y.txt", 'y'},        {folder + "/sub/y.txt", 'y'},   {folder + "sub/../x.txt", 'x'},
        {folder + "./sub//y.txt", 'y'},     {folder + "inside", 'y'},       {folder + "..//out.txt", 0},
        {folder + "sub/../../out.txt", 0},  {folder + "absolute", 0},       {folder + "up", 0},
        {out, 0},                           {"/etc/passwd", 0},             {dir + "/model2/x.txt", 0},
    };
    for (const Case& c : cases) {
        InputFile* file = OpenInputFile(c.name);
        std::string reason;
        if (c.first == 0) {
            EXPECT_EQ(file, nullptr) << c.name;
            EXPECT_EQ(FindOpenProblem(c.name, reason), OpenProblem::Outside) << c.name;
            EXPECT_EQ(OpenProblemText(OpenProblem::Outside, ""), "outside the model's folder");
        } else {
            ASSERT_NE(file, nullptr) << c.name;
            char byte = 0;
            EXPECT_EQ(ReadInputFile(file, &byte, 1), 1u) << c.name;
            EXPECT_EQ(byte, c.first) << c.name;
            CloseInputFile(file);
        }
    }
    // The model is its descriptor, read at each opening's own position and never closed by it.
    InputFile* a = OpenInputFile(folder + "x.txt");
    InputFile* b = OpenInputFile(folder + "x.txt");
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

}  // namespace
