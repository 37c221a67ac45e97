// Text of --help laid out within the width of a terminal: words wrapped, continuation lines indented.
#pragma once

#include <cstddef>
#include <string>

// The widest line of --help: an 80-column terminal shows it without wrapping.
constexpr size_t HelpWidth = 79;

// LEAD padded to INDENT columns (or on a line of its own when it reaches further), then the words of
// TEXT, wrapped so that no line is wider than HelpWidth where a word allows it; each line after the
// first starts with INDENT blanks. Every line ends with a newline.
std::string WrappedHelp(const std::string& lead, const std::string& text, size_t indent);
