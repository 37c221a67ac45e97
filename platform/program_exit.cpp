// The program's exit: text mode back, output flushed, then the exit code.
#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/video.h"

void ExitProgram(int code) {
    SetTextMode();
    std::fflush(stdout);
    std::exit(code);
}
