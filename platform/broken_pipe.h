// Writes to a closed pipe fail with an error instead of ending the program.
#pragma once

// SIGPIPE is ignored from now on (and in the programs this one starts, unless they set it again).
void IgnoreBrokenPipe();
