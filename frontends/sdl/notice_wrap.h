// The lines a notice or a line of the help is broken into at the width of the window.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lines of at most `columns` characters: broken at the last blank that fits (the blank dropped); a
// word longer than a line (a long path) after its last '/' that fits, else at the width itself.
std::vector<std::string> WrapNoticeText(const std::string& text, size_t columns);
