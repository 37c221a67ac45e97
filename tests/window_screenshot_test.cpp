// The screenshot key's pictures: written whole into a file of their own, then given the first free
// numbered name, never a name that exists, not even as a link, and never written through one.
#include "frontends/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/headless_graphics.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The screenshot key's file: never a name that exists, not even as a link, and never written through one.
TEST(WindowScreenshot, NeverWritesThroughANameThatExists) {
    OpenHeadlessGraphicsForTest();
    const std::string dir = TempDirForTest();
    const std::string victim = WriteFileForTest(dir + "/victim.txt", "precious");
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    ASSERT_EQ(symlink("victim.txt", "velaro-0001.png"), 0);
    ASSERT_EQ(symlink("nowhere.png", "velaro-0002.png"), 0);  // a link to no file
    testing::internal::CaptureStdout();
    SaveNumberedScreenshot(0);
    const std::string out = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(home);
    EXPECT_EQ(out, "Saved the picture as " + dir + "/velaro-0003.png\n");
    EXPECT_EQ(ReadFileForTest(victim), "precious");
    EXPECT_FALSE(std::filesystem::exists(dir + "/nowhere.png"));
    IndexedPng png;
    EXPECT_TRUE(ReadIndexedPng(dir + "/velaro-0003.png", png));
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"velaro-0001.png", "velaro-0002.png", "velaro-0003.png", "victim.txt"}));
}

}  // namespace
