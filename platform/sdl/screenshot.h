// Print Screen and F12 in the window: the visible frame saved under the next free numbered name.
#pragma once

// Saves the visible frame as velaro-0001.png, velaro-0002.png, ... in the current folder: the first
// name no file has, created exclusively so that no file is ever replaced. Writes the name on
// standard output, or a message on standard error when the picture cannot be saved.
void SaveNumberedScreenshot();
