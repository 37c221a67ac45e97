// The headless script player: mouse and keyboard from a script, pictures to PNG files.
#pragma once

#include <string>

#include "machine/backend.h"

// Each poll's input (TakeInput) runs the script's lines up to and including the next mouse, release,
// view, open, reload, reset, fit or key line (a save line runs as it comes), unless keys of the last
// key line still wait; a view, open, reload, reset or fit line is posted as an input event of the
// script (input_events.h), a release line sets the buttons to 0; past the last line, with no key
// waiting, Escape is typed. The mouse service then reports the mouse as the last mouse line set it.
// The keys of a key line go into the keyboard buffer as room appears, however many; a key the
// program claims (F2, say) is posted as a key event in its turn instead. A keyboard read with none
// waiting runs the lines up to the next key line. A close request (a termination signal) ends the
// script between two lines.

// The script player: reads and checks the whole script first (see script_reader.h; "-" is standard
// input). On a read failure or a malformed line returns nullptr with a message naming the line number.
Backend* CreateScriptPlayer(const std::string& path, std::string& message);

// The script player on script text instead of a file (the empty text makes a silent headless display).
Backend* CreateScriptPlayerFromText(const std::string& text, std::string& message);
