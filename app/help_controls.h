// The controls of the help page (the mouse, the keys, the program's own keys and the window's), as
// F1 shows them and as the web page lists them.
#pragma once

#include <string>
#include <vector>

// The lines from "Mouse, held down:" to the last window key, for the program this is.
std::vector<std::string> ControlHelpLines();
