// What standard input is connected to, for the choice between the file prompt and a desktop start.
#pragma once

// True when standard input can answer the file prompt: a terminal, a pipe or a regular file. False
// for what a desktop start gives (/dev/null, a socket) and for a closed standard input.
bool StandardInputCanAnswer();
