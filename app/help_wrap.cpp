// Wrapping the paragraphs of --help to its width.
#include "app/help_wrap.h"

std::string WrappedHelp(const std::string& lead, const std::string& text, size_t indent) {
    std::string out;
    std::string line = lead;
    if (!lead.empty() && lead.size() + 2 > indent) {  // no room for the two blanks before the text
        out += line + "\n";
        line.clear();
    }
    const std::string margin(indent, ' ');
    // A lead that reaches this line leaves at least two columns before the indent, so the resize
    // pads it and never cuts it.
    line.resize(indent, ' ');
    bool lineHasWord = false;
    size_t start = 0;
    while (start < text.size()) {
        if (text[start] == ' ') {
            ++start;
            continue;
        }
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The first word of a line skips this test, so a word wider than the room stands alone
        // past HelpWidth. With indent 20, words up to 59 characters fit.
        if (lineHasWord && line.size() + 1 + word.size() > HelpWidth) {
            out += line + "\n";
            line = margin;
            lineHasWord = false;
        }
        if (lineHasWord) line += ' ';
        line += word;
        lineHasWord = true;
        start = end;
    }
    return out + line + "\n";
}
