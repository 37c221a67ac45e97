// Notices broken into lines at the window's width: at blanks, a long path after a '/', never inside
// a word that a line could hold.
#include "frontends/sdl/notice_wrap.h"

#include <gtest/gtest.h>

namespace {

struct WrapCase {
    const char* text;
    size_t columns;
    std::vector<std::string> lines;
};

const WrapCase Cases[] = {
    {"short", 40, {"short"}},
    {"reading again /work/samples/torus.obj", 20, {"reading again", "/work/samples/", "torus.obj"}},
    // A file name is not split at its dot when a blank comes before it.
    {"velaro-stereo: samples/torus.obj: cannot import it", 30,
     {"velaro-stereo:", "samples/torus.obj: cannot", "import it"}},
    {"a /very/long/path/name/here", 12, {"a", "/very/long/", "path/name/", "here"}},
    {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
    {"exactly ten", 11, {"exactly ten"}},
};

TEST(NoticeWrap, BreaksAtBlanksAndLongPathsAfterASlash) {
    for (const WrapCase& c : Cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = WrapNoticeText(c.text, c.columns);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) EXPECT_LE(line.size(), c.columns);
    }
}

}  // namespace
