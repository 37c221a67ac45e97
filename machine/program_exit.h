// The program's one way out from deep inside: the display closed first.
#pragma once

// Ends the program with the exit code after closing the display if it is open.
[[noreturn]] void ExitProgram(int code);
