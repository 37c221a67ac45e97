// The command line: our options and the one plain argument, the mesh file.
#pragma once

#include <string>
#include <vector>

// Whether the scene is scaled to fill the first view (--fit, --no-fit); by default files read
// through the importer are, 3D Studio ASCII files are not.
enum class FitChoice { Default, Fit, NoFit };

#include "view/glasses.h"

struct Options {
    enum Action { Run, Help, Version, Error } action = Run;
    std::string error;       // for Error: one line
    std::string scriptPath;  // --script FILE
    bool useScript = false;
    int scale = 3;           // --scale N
    bool scaleGiven = false; // saved pictures are N x (320 x 240) only when --scale is given
    bool fullscreen = false; // --fullscreen
    std::string outputPath;  // --output FILE: pictures without a window
    bool useOutput = false;
    int turntable = 0;       // --turntable N: N pictures around the object (0: just the first view)
    Glasses glasses = Glasses::RedGreen;  // --glasses (velaro-stereo)
    bool hasMeshFile = false;
    std::string meshFile;    // the first plain argument
    std::vector<std::string> ignoredFiles;  // further plain arguments
    FitChoice fit = FitChoice::Default;     // the last of --fit and --no-fit given
    int importLimit = 0;     // --import-limit SECONDS (0: the default for the file's size)
};

// Parses the command line of this program (see ThisVariant: velaro-mono has no --glasses).
Options ParseOptions(int argc, char** argv);

// The text of --help for this program.
std::string UsageText(const std::string& programName);
