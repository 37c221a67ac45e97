// Standard input's kind through fstat.
#include "system/standard_input.h"

#include <sys/stat.h>
#include <unistd.h>

// Asks whether it is a terminal first, then goes by fstat's file type; a closed descriptor fails
// both.
bool StandardInputCanAnswer() {
    if (::isatty(STDIN_FILENO)) return true;
    struct stat st;
    if (::fstat(STDIN_FILENO, &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode);
}
