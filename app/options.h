// The command line: our options and the one plain argument, the mesh file.
#pragma once

#include <string>

struct Options {
    enum Action { Run, Help, Version, Error } action = Run;
    std::string error;       // for Error: one line
    std::string scriptPath;  // --script FILE
    bool useScript = false;
    int scale = 3;           // --scale N
    bool fullscreen = false; // --fullscreen
    bool hasMeshFile = false;
    std::string meshFile;    // the first plain argument
};

Options ParseOptions(int argc, char** argv);

// The text of --help for the program.
std::string UsageText(const std::string& programName);
