// Print Screen and F12 in the window: the visible frame saved under the next free numbered name.
#pragma once

#include <string>

// Saves the visible frame as velaro-0001.png, velaro-0002.png, ... in the current folder: the first
// name no file has, created exclusively so that no file is ever replaced. Scale 0 saves the frame's
// own 320 x 200; scale N saves it as a window of scale N shows it, N x (320 x 200)
// (N x (320 x 240) at 4:3), indexed alike.
// Writes the name on standard output and returns that line, or writes a message on standard error
// and returns "" when the picture cannot be saved.
std::string SaveNumberedScreenshot(int scale);
