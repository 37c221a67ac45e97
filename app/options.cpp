// Command-line parsing: one table of options, each given as --name VALUE or --name=VALUE.
#include "app/options.h"

#include <cstring>

#include "platform/script/script_reader.h"
#include "platform/utf8_text.h"
#include "variants/variant.h"

namespace {

// Plain decimal digits in first..last.
bool ParseWholeNumber(const std::string& text, long first, long last, int& result) {
    if (text.empty() || text.size() > 9) return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < first || value > last) return false;
    result = static_cast<int>(value);
    return true;
}

constexpr int MostTurntableFrames = 3600;

struct OptionRule {
    const char* name;      // with its dashes
    const char* value;     // what the value is, for messages; nullptr for an option without one
    const char* expected;  // the values accepted, for messages
    bool twoEyesOnly;      // only velaro-stereo has it
    // Takes the value into the options; false when the value is not one of the expected ones.
    bool (*take)(Options& options, const std::string& value);
};

const OptionRule Rules[] = {
    {"--script", "FILE", "a script file", false,
     [](Options& o, const std::string& v) {
         o.useScript = true;
         o.scriptPath = v;
         return true;
     }},
    {"--output", "FILE", "a picture file name such as view.png", false,
     [](Options& o, const std::string& v) {
         if (v.empty()) return false;
         o.useOutput = true;
         o.outputPath = v;
         return true;
     }},
    {"--turntable", "N", "a whole number from 1 to 3600", false,
     [](Options& o, const std::string& v) { return ParseWholeNumber(v, 1, MostTurntableFrames, o.turntable); }},
    {"--scale", "N", "a whole number from 1 to 16", false,
     [](Options& o, const std::string& v) {
         o.scaleGiven = ParseWholeNumber(v, 1, 16, o.scale);
         return o.scaleGiven;
     }},
    {"--glasses", "KIND", "red-green, red-cyan or red-blue", true,
     [](Options& o, const std::string& v) { return GlassesFromName(v, o.glasses); }},
    {"--fit", nullptr, nullptr, false,
     [](Options& o, const std::string&) {
         o.fit = FitChoice::Fit;
         return true;
     }},
    {"--no-fit", nullptr, nullptr, false,
     [](Options& o, const std::string&) {
         o.fit = FitChoice::NoFit;
         return true;
     }},
    {"--import-limit", "SECONDS", "a whole number of seconds from 1 to 86400", false,
     [](Options& o, const std::string& v) { return ParseWholeNumber(v, 1, 86400, o.importLimit); }},
    {"--fullscreen", nullptr, nullptr, false,
     [](Options& o, const std::string&) {
         o.fullscreen = true;
         return true;
     }},
};

Options Fail(const std::string& message) {
    Options failed;
    failed.action = Options::Error;
    failed.error = message;
    return failed;
}

// The options this program knows, for the message on an unknown one.
std::string KnownOptions() {
    std::string list = "-h, --help, --version";
    for (const OptionRule& rule : Rules)
        if (!rule.twoEyesOnly || ThisVariant().twoEyes) list += std::string(", ") + rule.name;
    return list + ", --";
}

const OptionRule* FindRule(const std::string& name) {
    for (const OptionRule& rule : Rules)
        if (name == rule.name) return &rule;
    return nullptr;
}

// Rules between options, once all are read; empty when they agree.
std::string CheckCombination(const Options& options) {
    // A control character would make the picture's name another than the one shown.
    if (options.useOutput && HasControlCharacter(options.outputPath))
        return "bad value for --output: the name holds a control character (expected a picture file name "
               "without control characters: C0, DEL or C1)";
    if (options.turntable > 0 && !options.useOutput)
        return "option --turntable needs --output FILE (the name the pictures are numbered from)";
    if (options.useOutput && options.useScript)
        return "options --output and --script do not go together (expected one of them: --output makes "
               "pictures of the first view, a script saves them where it says)";
    return "";
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // Only the first plain argument counts; further ones are ignored.
            if (!options.hasMeshFile) {
                options.hasMeshFile = true;
                options.meshFile = arg;
            } else {
                options.ignoredFiles.push_back(arg);
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            options.action = Options::Help;
            return options;
        }
        if (arg == "--version") {
            options.action = Options::Version;
            return options;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (name == "--help" || name == "--version")
            return Fail("option " + name + " takes no value (got '" + arg + "')");
        const OptionRule* rule = arg.compare(0, 2, "--") == 0 ? FindRule(name) : nullptr;
        if (rule != nullptr && rule->twoEyesOnly && !ThisVariant().twoEyes)
            return Fail("option " + name + " is for velaro-stereo only: this program shows one grey view "
                        "(expected one of " + KnownOptions() + ")");
        if (rule == nullptr)
            return Fail("unknown option '" + name + "' (expected one of " + KnownOptions() + ")");
        std::string value;
        if (rule->value == nullptr) {
            if (equals != std::string::npos)
                return Fail("option " + name + " takes no value (got '" + arg + "')");
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return Fail("option " + name + " needs a value " + rule->value + ": " + rule->expected);
        }
        if (!rule->take(options, value))
            return Fail("bad value for " + name + ": '" + value + "' (expected " + rule->expected + ")");
    }
    const std::string conflict = CheckCombination(options);
    if (!conflict.empty()) return Fail(conflict);
    return options;
}

std::string UsageText(const std::string& programName) {
    const bool twoEyes = ThisVariant().twoEyes;
    std::string text =
        "Usage: " + programName + " [OPTIONS] [MESHFILE]\n"
        "View a mesh file (or, without MESHFILE and with an empty answer at the prompt, a scene\n"
        "of five boxes), lit from one movable light. 3D Studio ASCII files (.asc, .msh and any\n"
        "name the importer does not know) are read as they are; .3ds .obj .stl .ply .off .gltf\n"
        ".glb .dae .fbx .x .lwo .ase and the importer's other formats are triangulated, welded\n"
        "and, when larger than the tables (3200 vertices, 3200 faces), simplified to fit.\n" +
        ThisVariant().picture +
        "\n"
        "\n"
        "Options (a value may also be given as --option=VALUE):\n"
        "  --script FILE     run without a window: mouse and keyboard come from FILE (- for\n"
        "                    standard input), pictures are saved where it says\n"
        "  --output FILE     save the first view as the indexed PNG picture FILE and end,\n"
        "                    without a window\n"
        "  --turntable N     with --output: save N pictures, the azimuth growing by 360/N\n"
        "                    degrees from one to the next, named FILE with -000, -001, ...\n"
        "                    before its extension\n"
        "  --scale N         window of N x (320 x 240) pixels (1 to 16, default 3; reduced to\n"
        "                    the largest that fits the desktop); pictures that --output and\n"
        "                    scripts save are then N x (320 x 240) too, as the window shows\n"
        "                    them (320 x 200 without --scale)\n";
    if (twoEyes)
        text += "  --glasses KIND    red-green (default), red-cyan or red-blue: the colour of the\n"
                "                    right eye's view (the left one is red)\n";
    text +=
        "  --fit             scale the scene so that it fills the first view as the boxes do\n"
        "                    (the default for files read through the importer)\n"
        "  --no-fit          keep the file's own units, scaled by 0.1 (the default for\n"
        "                    3D Studio ASCII files)\n"
        "  --import-limit SECONDS\n"
        "                    stop the importer after SECONDS of processor time or on the\n"
        "                    clock (default 30 and 3 for each megabyte of the file)\n"
        "  --fullscreen      start in full screen (Alt+Enter or F11 toggles)\n"
        "  -h, --help        show this help and exit\n"
        "  --version         show the version and exit\n"
        "  --                end of options\n"
        "\n"
        + std::string(ScriptFormatHelp()) +
        "\n"
        "Controls:\n"
        "  left button               turn the object\n"
        "  right button              move the light\n"
        "  left and right buttons    distance (column) and focal length (row)\n"
        "  middle button             move the centre\n"
        "  Up Down, Home End         elevation -1 +1, -10 +10\n"
        "  Left Right, Delete PgDn   azimuth +1 -1, +10 -10\n"
        "  + - or the mouse wheel    distance\n"
        "  / *                       focal length\n";
    if (twoEyes) text += "  , .                       eye step\n";
    text +=
        "  1 7  2 8  3 9             move the object along x, y, z\n"
        "  F12 or Print Screen       save a picture (its full path is shown)\n"
        "  Alt+Enter or F11          full screen on / off\n"
        "  Escape                    quit\n"
        "\n"
        "Exit codes: 0 the scene was shown; 1 an input/output error or a failure of the display\n"
        "or of a picture save; 2 a usage error (bad option or script); 3 the named mesh file was\n"
        "not shown (not found, not importable, or imported without a mesh): the boxes were\n"
        "shown instead.\n";
    return text;
}
