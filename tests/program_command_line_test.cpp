// The command line of the program this test is built for, end to end: its help made from the shared
// rows and its own, usage errors that point to the help, its makers line on the prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/options.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "variants/variant.h"

namespace {

// Starts the built program as a child process and checks its exit code, its output and its error
// text. What to expect comes partly from fixed text and partly from ThisVariant(), which describes
// the same program inside the test, so one source serves each program it is built for. The shared
// options are written out here, while the program's own and its siblings' are read from that
// description. A new shared option therefore has to be added to the list in the help test by hand.
const std::string Exe = VELARO_PROGRAM_EXE;
const std::string Name = VELARO_PROGRAM_NAME;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Only text that ends in a newline becomes a line: "a\nb" gives just "a". The help test therefore
// checks separately that the output ends in one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string Hint() { return "Try '" + Name + " --help' for the options and what they expect.\n"; }

TEST(ProgramCommandLine, HelpFitsEightyColumnsAndListsEveryOptionOfTheTable) {
    const RunResult help = RunProgram(Exe, {"--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.find("Usage: " + Name + " [OPTIONS] [MESHFILE]\n"), 0u) << help.out;
    EXPECT_EQ(help.out.back(), '\n');
    std::set<std::string> listed;
    for (const std::string& line : Lines(help.out)) {
        EXPECT_LE(line.size(), 79u) << line;
        // An option's line: two blanks, the option (and its value), two blanks or more, its text; an
        // option too long for the column stands alone on its line, its text below.
        const size_t gap = line.find("  ", 2);
        if (line.compare(0, 3, "  -") == 0) listed.insert(line.substr(2, gap == std::string::npos ? gap : gap - 2));
    }
    // Every row of the table (the shared ones and the program's own), and the parser's own options.
    std::set<std::string> want = {"-h, --help", "--version", "--"};
    for (const OptionRow& row : ProgramOptionRows())
        want.insert(std::string(row.name) + (row.value != nullptr ? std::string(" ") + row.value : ""));
    EXPECT_EQ(want, listed) << help.out;
    const VariantDescription& variant = ThisVariant();
    // The program's own paragraph and controls, wherever the lines are wrapped.
    std::string joined = help.out;
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_TRUE(Has(joined, variant.picture)) << variant.picture;
    for (int i = 0; i < variant.controlCount; ++i)
        EXPECT_TRUE(Has(help.out, "\n  " + std::string(variant.controls[i].keys) + " ")) << variant.controls[i].keys;
}

TEST(ProgramCommandLine, UsageErrorsSayWhatWasExpectedAndPointToTheHelp) {
    struct Case {
        std::vector<std::string> args;
        std::string message;  // the first line, after "NAME: "
    };
    std::vector<Case> cases = {
        {{"--scale=0"}, "bad value for --scale: '0' (expected a whole number from 1 to 16)"},
        {{"--fullscreen=1"}, "option --fullscreen takes no value (got '--fullscreen=1')"},
        {{"--faces=99"}, "bad value for --faces: '99' (expected a whole number from 100 to 65535)"},
        {{"--fit", "--no-fit"},
         "options --fit and --no-fit do not go together (expected one of them: --fit scales the scene to the "
         "first view, --no-fit keeps the file's own units)"},
        {{"--no-fit", "m.asc", "--fit"},
         "options --fit and --no-fit do not go together (expected one of them: --fit scales the scene to the "
         "first view, --no-fit keeps the file's own units)"},
    };
    const VariantDescription& variant = ThisVariant();
    for (int i = 0; i < variant.optionCount; ++i) {
        const OptionRow& row = variant.options[i]->row;
        // An option that takes a value is an error when given alone, so each such row yields a
        // case. One without a value would be accepted and is passed over.
        if (row.value != nullptr)
            cases.push_back({{row.name}, std::string("option ") + row.name + " needs a value " + row.value + ": " + row.expected});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const RunResult r = RunProgram(Exe, c.args, "");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, Name + ": " + c.message + "\n" + Hint());
    }
    // An unknown option and a sibling's option list exactly the program's own.
    std::vector<std::string> unknown = {"--bogus"};
    for (int i = 0; i < variant.foreignOptionCount; ++i) unknown.push_back(variant.foreignOptions[i].name);
    for (const std::string& arg : unknown) {
        SCOPED_TRACE(arg);
        const RunResult r = RunProgram(Exe, {arg}, "");
        EXPECT_EQ(r.exitCode, 2);
        const std::vector<std::string> lines = Lines(r.err);
        // Stops the test here if the count is wrong, as both lines are indexed below.
        ASSERT_EQ(lines.size(), 2u) << r.err;
        EXPECT_EQ(lines[1] + "\n", Hint());
        EXPECT_TRUE(Has(lines[0], "(expected one of -h, --help, --version, --script, --output, --turntable, --turntable-light, "
                             "--scale, "))
            << lines[0];
        // The commas on both sides keep a name from matching inside a longer one, as --turntable
        // would in --turntable-light.
        for (int i = 0; i < variant.optionCount; ++i)
            EXPECT_TRUE(Has(lines[0], std::string(", ") + variant.options[i]->row.name + ",")) << lines[0];
        for (int i = 0; i < variant.foreignOptionCount; ++i)
            EXPECT_FALSE(Has(lines[0], std::string(", ") + variant.foreignOptions[i].name + ",")) << lines[0];
    }
    for (int i = 0; i < variant.foreignOptionCount; ++i) {
        const ForeignOption& f = variant.foreignOptions[i];
        const RunResult r = RunProgram(Exe, {std::string(f.name) + "=x"}, "");
        // Position 0 means the error begins with this text; the list of options after it is left
        // open here. The "=x" shows that a sibling's option is explained even when a value is
        // attached.
        EXPECT_EQ(r.err.find(Name + ": option " + f.name + " is for " + f.program + " only: " + f.why + " (expected one of "),
                  0u)
            << r.err;
    }
}

TEST(ProgramCommandLine, ThePromptShowsTheProgramsMakersLine) {
    // An empty script: the program shows its opening lines, finds no commands and ends with code
    // 0.
    const RunResult r = RunProgram(Exe, {"--script", "/dev/null"}, "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], "VELARO v4");
    EXPECT_EQ(lines[1], ThisVariant().makersLine);
    EXPECT_EQ(lines[1].size(), 77u) << lines[1];
}

}  // namespace
