// The headless script player: mouse and keyboard from a script, pictures to PNG files.
#pragma once

#include <string>

#include "platform/backend.h"

// The script player: reads and checks the whole script first. On a read failure or a malformed
// line returns nullptr with a message naming the line number.
Backend* CreateScriptPlayer(const std::string& path, std::string& message);

// The script player on script text instead of a file (the empty text makes a silent headless display).
Backend* CreateScriptPlayerFromText(const std::string& text, std::string& message);
