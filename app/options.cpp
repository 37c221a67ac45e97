// Command-line parsing.
#include "app/options.h"

#include <cstring>

namespace {

bool ParseScale(const char* text, int& scale) {
    if (*text == '\0' || std::strlen(text) > 2) return false;
    int value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    if (value < 1 || value > 16) return false;
    scale = value;
    return true;
}

Options Fail(const std::string& message) {
    Options failed;
    failed.action = Options::Error;
    failed.error = message;
    return failed;
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnded = true;
            } else if (arg == "--help") {
                options.action = Options::Help;
                return options;
            } else if (arg == "--version") {
                options.action = Options::Version;
                return options;
            } else if (arg == "--fullscreen") {
                options.fullscreen = true;
            } else if (arg == "--scale") {
                if (i + 1 >= argc) return Fail("option --scale needs a value N (1 to 16)");
                if (!ParseScale(argv[++i], options.scale))
                    return Fail("bad value for --scale: '" + std::string(argv[i]) + "' (1 to 16)");
            } else if (arg == "--script") {
                if (i + 1 >= argc) return Fail("option --script needs a FILE");
                options.useScript = true;
                options.scriptPath = argv[++i];
            } else {
                return Fail("unknown option '" + arg + "' (see --help)");
            }
            continue;
        }
        // Only the first plain argument counts; further ones are ignored.
        if (!options.hasMeshFile) {
            options.hasMeshFile = true;
            options.meshFile = arg;
        }
    }
    return options;
}

std::string UsageText(const std::string& programName) {
    return "Usage: " + programName + " [OPTIONS] [MESHFILE]\n"
           "View a 3D Studio ASCII mesh file (or, without MESHFILE and with an empty answer at the\n"
           "prompt, a scene of five boxes), lit from one movable light.\n"
           "\n"
           "Options:\n"
           "  --script FILE   run without a window: mouse and keyboard come from FILE,\n"
           "                  pictures are saved where it says\n"
           "  --scale N       window of N x (320 x 240) pixels (1 to 16, default 3)\n"
           "  --fullscreen    start in full screen (Alt+Enter or F11 toggles)\n"
           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n"
           "  --              end of options\n"
           "\n"
           "Script lines (one a line; blank lines and lines starting with # are ignored):\n"
           "  mouse X Y [B]   the mouse reports column X, row Y, buttons B (1 left, 2 right, 4 middle)\n"
           "  key K [K ...]   keys: a character, esc enter space up down left right home end\n"
           "                  pgup pgdn ins del, code:N (character N) or scan:N (extended key)\n"
           "  save FILE       write the screen as an indexed PNG\n"
           "\n"
           "Controls: left button turns the object, right button moves the light, both set distance\n"
           "and focal length, middle button moves the centre; arrows, Home, End, Delete, Page Down\n"
           "turn; + - distance; / * focal length; , . eye step; 1 7 2 8 3 9 move the object;\n"
           "Print Screen or F12 saves a picture; Alt+Enter or F11 full screen; Escape quits.\n";
}
