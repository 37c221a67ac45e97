// The program's exit: text mode back, output flushed, then the exit code.
#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/video.h"

void ExitProgram(int code) {
    SetTextMode();
    ConsoleFlush();
    std::fflush(stdout);
    std::exit(code);
}
