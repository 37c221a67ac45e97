// How the desktop finds and shows the window: its name for tools that read WM_NAME, and its icon
// (inside the window backend only).
#pragma once

#include <SDL.h>

#include <string>

// Sets WM_NAME and WM_ICON_NAME to the title as UTF8_STRING on X11 (SDL writes WM_NAME with the
// locale's encoding name as its type, which tools such as xdotool cannot read). Nothing elsewhere.
void NameWindowForTools(SDL_Window* window, const std::string& title);

// Sets the window's icon from the program's own icon file, installed beside the program
// (PREFIX/share/icons/hicolor/64x64/apps/PROGRAM.png) or made in the build folder
// (icons/PROGRAM/64x64/apps/PROGRAM.png); false when neither can be read.
bool SetWindowIconFromFile(SDL_Window* window, const std::string& programName);
