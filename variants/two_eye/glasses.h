// The glasses a stereo picture is made for: the colour of the right view's palette ramp.
#pragma once

#include <string>

// The left view is always red; the right view is green, cyan (green and blue at one level) or blue.
enum class Glasses { RedGreen, RedCyan, RedBlue };

// The stereo palette's choice; RedGreen unless the command line says otherwise.
extern Glasses ChosenGlasses;

// The names of the command line: "red-green", "red-cyan", "red-blue". False for any other name.
bool GlassesFromName(const std::string& name, Glasses& glasses);
