// The window's own keys (and a dropped file): what each does and how the help names it. The
// handling, the key lines of --help and the window's help page are all made from this one table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/input_events.h"

enum class WindowAction : uint8_t {
    ShowHelp,          // the help page over the picture
    FirstView,         // back to the first view
    Fit,               // the scene read again and fitted, as --fit does
    TurnUp,            // the imported file shown turned to the next up axis, remembered for it
    Reload,            // the file shown read again
    FullScreen,        // full screen on / off
    SaveShownPicture,  // the picture saved as the window shows it
    SaveFrame,         // the frame saved, 320 x 200
    Open,              // a file shown in place of the scene (a drop)
};

// A key and the modifiers that must be held with it (others may be held too).
struct KeyChord {
    InputKey key = InputKey::None;
    uint8_t modifiers = 0;
};

struct WindowKeyRow {
    WindowAction action;
    KeyChord chords[3];    // the keys that do it; none for an action that comes from a drop
    const char* pageKeys;  // the help page: the keys ("F1"), or nullptr when pageText is a line of its own
    const char* pageText;  // "this help"
    const char* helpKeys;  // --help: "Alt+Enter or F11"
    const char* helpText;  // "full screen on / off"
    int helpPlace;         // its place among the key lines of --help; rows of one place share a line
};

const std::vector<WindowKeyRow>& WindowKeyTable();

// The row of the key pressed with those modifiers; nullptr when the key does nothing of the window's.
const WindowKeyRow* FindWindowKey(InputKey key, uint8_t modifiers);
// True when the key pressed with those modifiers is one of the window's (the frontends' key claim).
bool WindowKeyActs(InputKey key, uint8_t modifiers);

// A key line of --help: the keys and what they do.
struct KeyHelpLine {
    std::string keys, effect;
};
// The window's key lines of --help, in their places; rows of one place on one line (keys joined
// by blanks, what they do by commas).
std::vector<KeyHelpLine> WindowKeyHelpLines();
// The window's key lines of the help page: two keys to a line where the first fits its column.
std::vector<std::string> WindowKeyPageLines();
