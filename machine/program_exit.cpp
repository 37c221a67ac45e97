// The program's exit: text mode back, output flushed, then the exit code.
#include "machine/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "machine/console.h"
#include "machine/video.h"

void ExitProgram(int code) {
    SetTextMode();
    ConsoleFlush();
    std::fflush(stdout);
    std::exit(code);
}
