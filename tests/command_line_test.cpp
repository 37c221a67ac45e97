// The command line of both programs end to end: help, usage errors, each program's own texts.
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// Runs both built programs as child processes and compares their exit code, standard output and
// standard error with the expected text. The table of programs drives most loops, so one set of
// expectations covers both, and its two-eyes flag decides where the answers must differ. The
// expected option list in an error is taken from the same program's help output, so the tests hold
// help and messages to each other. The paths come from macros that the build has to define.
const std::string Stereo = VELARO_STEREO_EXE;
const std::string Mono = VELARO_MONO_EXE;

struct Program {
    std::string exe, name;
    bool twoEyes;
};
// The order matters: the glasses checks take Programs[0] as the stereo program and Programs[1] as
// the mono one. Stereo and Mono must stay defined above, since their values are copied here during
// start-up.
const Program Programs[] = {{Stereo, "velaro-stereo", true}, {Mono, "velaro-mono", false}};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The options the program's --help lists, as its messages list them: "-h, --help, --version", the
// table's options in the help's order, then "--".
std::string OptionsOfHelp(const std::string& exe) {
    const std::string help = RunProgram(exe, {"--help"}, "").out;
    std::string list = "-h, --help, --version";
    // The match is the line break before the heading, so the loop starts there and passes over the
    // heading itself. The first blank line ends the block. Without a heading the loop never runs
    // and only the fixed names come back.
    const size_t block = help.find("\nOptions");
    for (size_t at = help.find('\n', block); at != std::string::npos && help.compare(at, 2, "\n\n") != 0;
         at = help.find('\n', at + 1)) {
        if (help.compare(at + 1, 4, "  --") != 0) continue;  // a continued line, or -h
        // The line break is at `at` and two spaces follow, so the name starts at at + 3 and ends
        // before a space or line break: "  --scale N" gives "--scale".
        const std::string name = help.substr(at + 3, help.find_first_of(" \n", at + 3) - (at + 3));
        // These two are left out because the list already starts with --version and must end with
        // "--".
        if (name != "--version" && name != "--") list += ", " + name;
    }
    return list + ", --";
}

std::string Hint(const Program& p) { return "Try '" + p.name + " --help' for the options and what they expect.\n"; }

TEST(CommandLine, HelpDescribesThisProgramOnly) {
    for (const Program& p : Programs) {
        SCOPED_TRACE(p.name);
        const RunResult help = RunProgram(p.exe, {"--help"}, "");
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.find("Usage: " + p.name + " [OPTIONS] [MESHFILE]\n"), 0u) << help.out;
        // The unknown option after -h must not turn the run into a usage error.
        const RunResult h = RunProgram(p.exe, {"-h", "--bogus"}, "");
        EXPECT_EQ(h.exitCode, 0);
        EXPECT_EQ(h.out, help.out);
        for (const char* option : {"--script FILE", "--output FILE", "--turntable N", "--scale N", "--fit", "--no-fit", "--fullscreen",
                                   "--watch", "-h, --help", "--version", "--option=VALUE", "mouse wheel"})
            EXPECT_TRUE(Has(help.out, option)) << option;
        // The window's own keys, each with what it does; F12 first, as Print Screen is often the
        // desktop's own.
        for (const char* row : {"  F12                       save the picture as the window shows it",
                                "  Print Screen              save the frame, 320 x 200\n",
                                "  F1 F2 F3 F4 F5            help, first view, fit, next up axis (remembered),\n"
                                "                            read the file again\n",
                                "  drop a file               open it in place of the scene\n"})
            EXPECT_TRUE(Has(help.out, row)) << row << "\n" << help.out;
        // A missing Print Screen row would pass here, as npos is larger than any position; the row
        // checks above catch that.
        EXPECT_LT(help.out.find("  F12 "), help.out.find("  Print Screen "));
        // Every line fits an 80-column terminal.
        for (size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 79u) << help.out.substr(start, end - start);
        // The eye step keys and the glasses are velaro-stereo's only.
        EXPECT_EQ(Has(help.out, "--glasses KIND    red-green (default), red-cyan or red-blue"), p.twoEyes);
        // Equality with the flag tests both directions: the row must be in the stereo help and
        // absent from the mono help.
        EXPECT_EQ(Has(help.out, "  , .                       eye step\n"), p.twoEyes);
        if (!p.twoEyes) {
            // These match inside longer words too, so new mono help text must avoid them even as
            // parts of words.
            for (const char* word : {"stereo", "eye", "glasses", "red-", "red/", "green"}) EXPECT_FALSE(Has(help.out, word)) << word;
        }
        // The first letter tells the two lines apart. For the mono program "One view" gives false
        // == false, so it is expected, while "Two eye views" gives true == false, so it must be
        // absent.
        for (const std::string& line : {std::string("Two eye views"), std::string("One view in 37 greys.")})
            EXPECT_EQ(Has(help.out, line), (line[0] == 'T') == p.twoEyes) << line;
    }
}

TEST(CommandLine, UsageErrorsEndWithTwoAndOneLineSayingWhatWasExpected) {
    // Each inner list is one run's arguments. The literal with \x9B is split because the 2 after
    // it would otherwise be read as part of the hex escape.
    const std::vector<std::vector<std::string>> bad = {
        {"--scale"},       {"--scale=0"},          {"--scale", "x"},        {"--script"},
        {"--bogus"},       {"-x"},                 {"--fullscreen=1"},      {"--turntable=4"},
        {"--output"},      {"--output=a.png", "--script=s.txt"},          {"--turntable=0", "--output=a.png"},
        {"--import-limit=0"}, {"--import-limit", "x"}, {"--import-limit"}, {"--import-limit=86401"},
        // A control character in an output path would save under another name than the one given.
        {"--output", "a\nb.png"}, {"--output=a\tb.png"}, {"--output=a\x7F.png"}, {"--output=a\xC2\x85.png"},
        {"--output=a\x85.png"}, {"--output=a\x9B" "2J.png"}, {"--output=\xC3\xA9\x9B.png"},
        {"--fit", "--no-fit"},
    };
    for (const Program& p : Programs) {
        for (const std::vector<std::string>& args : bad) {
            SCOPED_TRACE(p.name + " " + args[0]);
            const RunResult r = RunProgram(p.exe, args, "");
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.out, "");
            ASSERT_FALSE(r.err.empty());
            EXPECT_EQ(r.err.find(p.name + ": "), 0u) << r.err;
            // One line of message, then one that points to the help.
            const size_t end = r.err.find('\n');
            // Fatal, because npos + 1 wraps to 0 and the hint would then be compared with the
            // whole text.
            ASSERT_NE(end, std::string::npos) << r.err;
            // Comparing all that remains also proves that nothing follows the hint.
            EXPECT_EQ(r.err.substr(end + 1), Hint(p)) << r.err;
            const std::string message = r.err.substr(0, end);
            EXPECT_TRUE(Has(message, "expected") || Has(message, "needs") || Has(message, "takes no value")) << r.err;
        }
    }
    const RunResult glasses = RunProgram(Stereo, {"--glasses=red-violet"}, "");
    EXPECT_EQ(glasses.exitCode, 2);
    EXPECT_EQ(glasses.err, "velaro-stereo: bad value for --glasses: 'red-violet' (expected red-green, red-cyan or red-blue)\n" +
                               Hint(Programs[0]));
    // velaro-mono has no glasses, and its list of options does not offer them.
    for (const char* arg : {"--glasses=red-cyan", "--glasses"}) {
        // The same message is expected with and without a value, so the option must be refused
        // before its value is looked at.
        const RunResult mono = RunProgram(Mono, {arg}, "");
        EXPECT_EQ(mono.exitCode, 2);
        EXPECT_EQ(mono.err, "velaro-mono: option --glasses is for velaro-stereo only: this program shows one grey view "
                            "(expected one of " + OptionsOfHelp(Mono) + ")\n" + Hint(Programs[1]));
    }
    // Nor a stereo strength.
    const RunResult eyeStep = RunProgram(Mono, {"--eye-step=2"}, "");
    EXPECT_EQ(eyeStep.exitCode, 2);
    EXPECT_EQ(eyeStep.err.find("velaro-mono: option --eye-step is for velaro-stereo only: this program shows one view "
                               "(expected one of"),
              0u)
        << eyeStep.err;
}

TEST(CommandLine, EachProgramHasItsOwnMakersLine) {
    for (const Program& p : Programs) {
        SCOPED_TRACE(p.name);
        // /dev/null reads as an empty script, so the run has no commands to carry out and should
        // end by itself with 0.
        const RunResult r = RunProgram(p.exe, {"--script", "/dev/null"}, "");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const size_t first = r.out.find('\n');
        const size_t second = r.out.find('\n', first + 1);
        // The second line without its line breaks: with breaks at 10 and 88 it starts at 11 and
        // has 77 characters.
        const std::string line = r.out.substr(first + 1, second - first - 1);
        // Both programs' lines must have this length, so a change of wording in either has to keep
        // it.
        EXPECT_EQ(line.size(), 77u) << line;
        EXPECT_EQ(line.find("Made by the VELARO v4 team: flat-shaded meshes"), 0u) << line;
        EXPECT_EQ(Has(line, "red/green stereo"), p.twoEyes) << line;
        if (!p.twoEyes) {
            EXPECT_TRUE(Has(line, "grey")) << line;
        }
    }
}

}  // namespace
