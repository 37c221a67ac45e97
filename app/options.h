// The command line: our options and the one plain argument, the mesh file.
#pragma once

#include <string>
#include <vector>

#include "meshio/load_mesh.h"  // ImportSettings
#include "variants/help_rows.h"

struct Options {
    enum Action { Run, Help, Version, Error } action = Run;
    std::string error;       // for Error: one line
    std::string scriptPath;  // --script FILE
    bool useScript = false;
    int scale = 3;           // --scale N
    bool scaleGiven = false; // saved pictures are N x (320 x 240) only when --scale is given
    bool fullscreen = false; // --fullscreen
    bool watch = false;      // --watch: the window reads the file again when it changes
    std::string outputPath;  // --output FILE: pictures without a window
    bool useOutput = false;
    int turntable = 0;       // --turntable N: N pictures around the object (0: just the first view)
    bool hasMeshFile = false;
    std::string meshFile;    // the first plain argument
    std::vector<std::string> ignoredFiles;  // further plain arguments
    bool lightOnObject = false;             // --turntable-light object: the light turns with the object
    int faces = 3200;                       // --faces N: entries of each table (vertices, faces)
    bool facesGiven = false;                // --faces was given (else imported files get TablesForFile's)
    // What the import options say (--fit or --no-fit, not both; --up AXIS; --import-limit SECONDS).
    ImportSettings import;
};

// Parses the command line of this program: the shared options and the program's own (ThisVariant's
// rows, such as velaro-stereo's --glasses), whose values go into the program's own state.
Options ParseOptions(int argc, char** argv);

// This program's rows of the table in the order --help and the messages list them: the shared ones
// and the program's own (not -h, --help, --version and --, which the parser answers itself).
std::vector<OptionRow> ProgramOptionRows();

// The line after a usage error's message: where to read what the options are.
std::string UsageHint(const std::string& programName);

// The text of --help for this program.
std::string UsageText(const std::string& programName);
