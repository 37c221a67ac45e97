// Breaking notices into lines at blanks, and long paths after a '/'.
#include "frontends/sdl/notice_wrap.h"

std::vector<std::string> WrapNoticeText(const std::string& text, size_t columns) {
    std::vector<std::string> lines;
    // At width 0 the cut below would take nothing and the loop would not end.
    if (columns == 0) columns = 1;
    std::string rest = text;
    while (rest.size() > columns) {
        // The blank itself may stand just past the width: "abcd efgh" at 4 gives "abcd" and
        // "efgh".
        const size_t blank = rest.rfind(' ', columns);
        if (blank != std::string::npos && blank > 0) {
            lines.push_back(rest.substr(0, blank));
            rest = rest.substr(blank + 1);
            continue;
        }
        const size_t slash = rest.rfind('/', columns - 1);
        // The slash stays on its line: "/usr/share/x" at 6 gives "/usr/", "share/", "x".
        const size_t cut = slash != std::string::npos && slash > 0 ? slash + 1 : columns;
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(cut);
    }
    lines.push_back(rest);
    return lines;
}
