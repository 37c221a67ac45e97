// Renaming without replacing (the screenshots' numbered names): a free name is taken and the old one
// goes; a name held by a file, a link or a link to nowhere is refused with EEXIST, and nothing moves.
#include "system/rename_no_replace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace {

TEST(RenameNoReplace, AFreeNameIsTakenAndTheOldNameGoes) {
    const std::string dir = TempDirForTest();
    WriteFileForTest(dir + "/.picture.tmp", "picture");
    ASSERT_TRUE(RenameNoReplace(dir + "/.picture.tmp", dir + "/velaro-0001.png"));
    EXPECT_EQ(ReadFileForTest(dir + "/velaro-0001.png"), "picture");
    EXPECT_FALSE(std::filesystem::exists(dir + "/.picture.tmp"));
}

TEST(RenameNoReplace, ANameThatIsHeldIsRefusedAndNothingMoves) {
    // What holds the name: a file, a link to a file, a link that leads nowhere.
    const struct {
        const char* what;
        bool link;
        const char* leadsTo;
    } holders[] = {{"a file", false, nullptr}, {"a link to a file", true, "victim.txt"},
                   {"a link to nowhere", true, "nowhere.png"}};
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.what);
        const std::string dir = TempDirForTest();
        WriteFileForTest(dir + "/victim.txt", "precious");
        WriteFileForTest(dir + "/.picture.tmp", "picture");
        const std::string name = dir + "/velaro-0001.png";
        if (holder.link) {
            ASSERT_EQ(::symlink(holder.leadsTo, name.c_str()), 0);
        } else {
            WriteFileForTest(name, "older picture");
        }
        errno = 0;
        EXPECT_FALSE(RenameNoReplace(dir + "/.picture.tmp", name));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(ReadFileForTest(dir + "/.picture.tmp"), "picture");
        EXPECT_EQ(ReadFileForTest(dir + "/victim.txt"), "precious");
        EXPECT_FALSE(std::filesystem::exists(dir + "/nowhere.png"));
        if (holder.link) {
            EXPECT_TRUE(std::filesystem::is_symlink(name));
        } else {
            EXPECT_EQ(ReadFileForTest(name), "older picture");
        }
    }
}

}  // namespace
