// The command line.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app/help_wrap.h"
#include "app/options.h"
#include "mesh/store.h"
#include "variants/two_eye/glasses.h"

namespace {

// Runs ParseOptions on the given words as if typed after the program's name. The arguments come in
// by value, so the helper owns strings it can extend and hand out as writable char pointers, and
// each call is a complete, separate command line.
Options Parse(std::vector<std::string> args) {
    // The program's name takes slot 0, where a real argv holds it, so {"--scale", "2"} reaches the
    // parser with a count of 3. It has to go in before the pointers are collected, because
    // inserting moves the strings.
    args.insert(args.begin(), "velaro-stereo");
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must stay unchanged until ParseOptions
    // has returned.
    for (std::string& a : args) argv.push_back(a.data());
    // No null pointer follows the last argument here, so the count is what marks the end of the
    // list.
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// Options and plain arguments may be mixed in any order. A value is used up by its option, so the
// 2 after --scale does not become the mesh file; the first plain argument left does, and
// --fullscreen still counts although it comes after two plain ones.
TEST(Options, PlainArgumentsAndOptions) {
    Options o = Parse({"--scale", "2", "model.asc", "ignored", "--fullscreen"});
    EXPECT_EQ(o.action, Options::Run);
    EXPECT_EQ(o.scale, 2);
    EXPECT_TRUE(o.scaleGiven);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.watch);
    EXPECT_TRUE(o.hasMeshFile);
    EXPECT_EQ(o.meshFile, "model.asc");

    EXPECT_TRUE(Parse({"--watch", "model.asc"}).watch);

    // A lone -- ends the options, so the --scale behind it is a file name.
    o = Parse({"--script", "s.txt", "--", "--scale"});
    EXPECT_TRUE(o.useScript);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.meshFile, "--scale");
    EXPECT_FALSE(o.scaleGiven);
    // With --scale taken as a file name, the scale keeps its default of 3 and is not marked as
    // given.
    EXPECT_EQ(o.scale, 3);

    // A single dash is a plain argument too, not an option without a name.
    o = Parse({"-"});
    EXPECT_EQ(o.meshFile, "-");
    EXPECT_FALSE(Parse({}).hasMeshFile);
    // A mesh file named earlier does not keep --help from deciding the action.
    EXPECT_EQ(Parse({"x", "--help"}).action, Options::Help);
    EXPECT_EQ(Parse({"-h"}).action, Options::Help);
    EXPECT_EQ(Parse({"--version"}).action, Options::Version);
}

// Each row pairs a command line that must be accepted with a test of what it leaves behind. Both
// spellings are covered, value after a blank and value after '='; with a blank, a value may itself
// start with a dash, as in --eye-step -99. When an option is repeated with different values the
// last one counts: red-blue followed by red-green gives red-green.
TEST(Options, EveryValueMayFollowAnEqualsSign) {
    struct Case {
        std::vector<std::string> args;
        // Tests that ignore their argument read ChosenGlasses or StartEyeStep, which live outside
        // Options and hold the result of the latest parse only.
        std::function<bool(const Options&)> holds;
    } cases[] = {
        {{"--scale=2"}, [](const Options& o) { return o.scale == 2 && o.scaleGiven; }},
        {{"--scale=16"}, [](const Options& o) { return o.scale == 16; }},
        {{"--script=s.txt"}, [](const Options& o) { return o.useScript && o.scriptPath == "s.txt"; }},
        // Everything after the first '=' is the value.
        {{"--script=a=b"}, [](const Options& o) { return o.scriptPath == "a=b"; }},
        {{"--output=a.png"}, [](const Options& o) { return o.useOutput && o.outputPath == "a.png" && o.turntable == 0; }},
        {{"--output", "a.png", "--turntable", "36"}, [](const Options& o) { return o.turntable == 36; }},
        {{"--turntable=3600", "--output=t.png"}, [](const Options& o) { return o.turntable == 3600; }},
        // velaro-stereo's own option sets its own state; each command line starts from its default.
        {{"--glasses", "red-cyan"}, [](const Options&) { return ChosenGlasses == Glasses::RedCyan; }},
        {{"--glasses=red-blue"}, [](const Options&) { return ChosenGlasses == Glasses::RedBlue; }},
        {{}, [](const Options& o) { return ChosenGlasses == Glasses::RedGreen && !o.useOutput; }},
        {{"--glasses=red-blue", "--glasses=red-green"}, [](const Options&) { return ChosenGlasses == Glasses::RedGreen; }},
        // --eye-step is velaro-stereo's own too: the start-up's eye step, 1 unless given.
        {{"--eye-step", "-99"}, [](const Options&) { return StartEyeStep == -99; }},
        {{"--eye-step=+7"}, [](const Options&) { return StartEyeStep == 7; }},
        {{"--eye-step=007"}, [](const Options&) { return StartEyeStep == 7; }},
        {{}, [](const Options&) { return StartEyeStep == 1; }},
        // The shared rows of the importer's files and the turntable.
        {{}, [](const Options& o) { return o.import.up == UpAxis::File && o.faces == 3200 && !o.lightOnObject; }},
        {{"--up", "-y"}, [](const Options& o) { return o.import.up == UpAxis::MinusY; }},
        {{"--up=+Z"}, [](const Options& o) { return o.import.up == UpAxis::PlusZ; }},
        {{"--faces", "100"}, [](const Options& o) { return o.faces == 100; }},
        {{}, [](const Options& o) { return o.import.seconds == 0; }},
        {{"--import-limit", "1"}, [](const Options& o) { return o.import.seconds == 1; }},
        {{"--import-limit=86400"}, [](const Options& o) { return o.import.seconds == 86400; }},
        {{"--faces=65535"}, [](const Options& o) { return o.faces == 65535; }},
        {{"--turntable-light=object"}, [](const Options& o) { return o.lightOnObject; }},
        {{"--turntable-light=object", "--turntable-light", "viewer"}, [](const Options& o) { return !o.lightOnObject; }},
        // Fitting: the reader's default unless asked (one of the two, given any number of times).
        {{}, [](const Options& o) { return o.import.fit == FitChoice::Default; }},
        {{"--fit"}, [](const Options& o) { return o.import.fit == FitChoice::Fit; }},
        {{"--fit", "--fit"}, [](const Options& o) { return o.import.fit == FitChoice::Fit; }},
        {{"--no-fit", "m.obj"}, [](const Options& o) { return o.import.fit == FitChoice::NoFit && o.meshFile == "m.obj"; }},
        // Plain arguments after the first are kept, to be named as ignored.
        {{"a.obj", "b.obj", "c.obj"},
         [](const Options& o) { return o.meshFile == "a.obj" && o.ignoredFiles == std::vector<std::string>{"b.obj", "c.obj"}; }},
    };
    // The order of the rows matters. A row without arguments shows that defaults come back only
    // because it follows rows that set something else: the glasses are red-blue just before the
    // empty row that expects red-green.
    for (const Case& c : cases) {
        const Options o = Parse(c.args);
        EXPECT_EQ(o.action, Options::Run) << c.args[0] << ": " << o.error;
        // This has to run before the next Parse, which sets the state outside Options anew.
        EXPECT_TRUE(c.holds(o)) << (c.args.empty() ? "no arguments" : c.args[0]);
    }
}

// Each row gives a command line and the exact message expected for it. A missing value and an
// empty one are told apart: --scale at the end "needs a value", while --scale= is a bad value ''.
// A word after a blank is taken as the value even if it starts with a dash, so --scale -1
// complains about '-1'.
TEST(Options, BadOptionsAndValuesSayWhatWasExpected) {
    // Shared by two rows, since the message is the same whichever of the two options comes first.
    const char* const FitConflict =
        "options --fit and --no-fit do not go together (expected one of them: --fit scales the scene to the "
        "first view, --no-fit keeps the file's own units)";
    // An unknown option is answered with every option of the table, in the order of --help.
    std::string known = "-h, --help, --version";
    // Taking the names from the program's own table keeps the expected text right when an option
    // is added or moved there.
    for (const OptionRow& row : ProgramOptionRows()) known += std::string(", ") + row.name;
    known += ", --";
    std::deque<std::string> unknown;  // the messages stay where they are as more are added
    // Builds the expected message from the option's name alone: --bogus=1 is reported as
    // '--bogus', without its value.
    const auto Unknown = [&](const std::string& name) {
        unknown.push_back("unknown option '" + name + "' (expected one of " + known + ")");
        // The rows keep this bare pointer, so the string must neither move nor die before the loop
        // is done. Appending to a deque leaves its elements in place; a vector could move them
        // when it grows.
        return unknown.back().c_str();
    };
    struct Case {
        std::vector<std::string> args;
        const char* message;  // the whole line; nullptr: no error
    } cases[] = {
        {{"--scale"}, "option --scale needs a value N: a whole number from 1 to 16"},
        {{"--scale", "0"}, "bad value for --scale: '0' (expected a whole number from 1 to 16)"},
        {{"--scale", "17"}, "bad value for --scale: '17' (expected a whole number from 1 to 16)"},
        {{"--scale", "x"}, "bad value for --scale: 'x' (expected a whole number from 1 to 16)"},
        {{"--scale", "-1"}, "bad value for --scale: '-1' (expected a whole number from 1 to 16)"},
        {{"--scale="}, "bad value for --scale: '' (expected a whole number from 1 to 16)"},
        {{"--scale=2x"}, "bad value for --scale: '2x' (expected a whole number from 1 to 16)"},
        {{"--script"}, "option --script needs a value FILE: a script file"},
        {{"--output"}, "option --output needs a value FILE: a picture file name such as view.png"},
        {{"--output="}, "bad value for --output: '' (expected a picture file name such as view.png)"},
        {{"--turntable=0", "--output=a.png"}, "bad value for --turntable: '0' (expected a whole number from 1 to 3600)"},
        {{"--turntable", "3601"}, "bad value for --turntable: '3601' (expected a whole number from 1 to 3600)"},
        {{"--turntable", "4"}, "option --turntable needs --output FILE (the name the pictures are numbered from)"},
        {{"--output", "a.png", "--script", "s.txt"},
         "options --output and --script do not go together (expected one of them: --output makes pictures of "
         "the first view, a script saves them where it says)"},
        {{"--fit", "--no-fit"}, FitConflict},
        {{"--no-fit", "m.obj", "--fit"}, FitConflict},
        {{"--fit", "--", "--no-fit"}, nullptr},  // a file named --no-fit
        {{"--glasses", "red"}, "bad value for --glasses: 'red' (expected red-green, red-cyan or red-blue)"},
        {{"--glasses"}, "option --glasses needs a value KIND: red-green, red-cyan or red-blue"},
        {{"--eye-step", "100"}, "bad value for --eye-step: '100' (expected a whole number from -99 to 99)"},
        {{"--eye-step", "--5"}, "bad value for --eye-step: '--5' (expected a whole number from -99 to 99)"},
        {{"--eye-step="}, "bad value for --eye-step: '' (expected a whole number from -99 to 99)"},
        {{"--eye-step", "-"}, "bad value for --eye-step: '-' (expected a whole number from -99 to 99)"},
        {{"--up", "y"}, "bad value for --up: 'y' (expected +X, -X, +Y, -Y, +Z or -Z)"},
        {{"--up"}, "option --up needs a value AXIS: +X, -X, +Y, -Y, +Z or -Z"},
        {{"--faces", "99"}, "bad value for --faces: '99' (expected a whole number from 100 to 65535)"},
        {{"--faces", "65536"}, "bad value for --faces: '65536' (expected a whole number from 100 to 65535)"},
        {{"--turntable-light", "fixed"}, "bad value for --turntable-light: 'fixed' (expected viewer or object)"},
        {{"--fullscreen=yes"}, "option --fullscreen takes no value (got '--fullscreen=yes')"},
        {{"--bogus"}, Unknown("--bogus")},
        {{"--bogus=1"}, Unknown("--bogus")},
        {{"-x"}, Unknown("-x")},
        {{"--help=1"}, "option --help takes no value (got '--help=1')"},
        {{"--version="}, "option --version takes no value (got '--version=')"},
    };
    for (const Case& c : cases) {
        const Options o = Parse(c.args);
        // The row --fit -- --no-fit has no conflict, because the second word is a file name. It
        // must parse as a normal run, and the continue keeps its null message out of the
        // comparison below.
        if (c.message == nullptr) {
            EXPECT_EQ(o.action, Options::Run) << c.args[0] << ": " << o.error;
            continue;
        }
        EXPECT_EQ(o.action, Options::Error) << c.args[0];
        EXPECT_EQ(o.error, c.message);
    }
}

}  // namespace

namespace {

// A line holds at most 79 characters, not counting its newline. In the second row the indent of 20
// and 55 letters reach column 75, " bb" brings it to 78, and " cc" would make 81, so cc starts the
// next line after 20 blanks.
TEST(Options, HelpWrapsItsParagraphsWithinEightyColumns) {
    struct Case {
        std::string lead, text;
        size_t indent;
        std::string want;
    } cases[] = {
        {"  --fit", "short", 20, "  --fit             short\n"},
        // Words move to the next line, indented, before a line would pass column 79.
        {"  --x N", std::string(55, 'a') + " bb cc", 20,
         "  --x N             " + std::string(55, 'a') + " bb\n" + std::string(20, ' ') + "cc\n"},
        // A lead with no room for two blanks before the text stands on a line of its own.
        {"  --a-long-option VALUE", "text", 20, "  --a-long-option VALUE\n" + std::string(20, ' ') + "text\n"},
        // A word wider than the line is kept whole, on a line of its own.
        {"", "a " + std::string(90, 'w') + " b", 0, "a\n" + std::string(90, 'w') + "\nb\n"},
        // Runs of blanks count as one.
        {"", "one  two   three", 0, "one two three\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrappedHelp(c.lead, c.text, c.indent), c.want) << c.lead << "|" << c.text;
    // The limit from both sides: 79 characters stay on one line.
    EXPECT_EQ(std::string(79, 'x') + "\n", WrappedHelp("", std::string(79, 'x'), 0));
    // One letter, a blank and 77 more make exactly 79, so the line is not broken.
    EXPECT_EQ("x " + std::string(77, 'y') + "\n", WrappedHelp("", "x " + std::string(77, 'y'), 0));
    // One letter more makes 80, and the break falls at the blank, which is dropped.
    EXPECT_EQ("x\n" + std::string(78, 'y') + "\n", WrappedHelp("", "x " + std::string(78, 'y'), 0));
}

}  // namespace
