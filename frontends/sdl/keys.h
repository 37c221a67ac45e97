// Translation of SDL key events into the values of the PC keyboard (inside the window backend only).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// What a key press means to the window.
struct PcKeyPress {
    enum Kind {
        None,              // nothing reaches the keyboard buffer
        Key,               // `value` goes into the buffer (an extended key as 0 + scan code)
        ToggleFullscreen,  // Alt+Enter, F11
        SaveScreenshot,    // Print Screen: the frame, 320 x 200
        SaveShownPicture,  // F12: the picture at the window's scale, as the window shows it
        ShowHelp,          // F1: the help over the picture on / off
        FirstView,         // F2: back to the first view
        FitScene,          // F3: the scene read again and fitted, as --fit does
        Reload,            // F5: the current file read again
    } kind = None;
    uint8_t value = 0;      // the character, or the scan code of an extended key
    bool extended = false;
};

// A key went down. `textFollows` is true when SDL reported text for this very press (the text
// event that comes right after it): the text then stands for the key and the press itself adds
// nothing, except for the window's own keys. Repeats of the window's own keys do nothing.
PcKeyPress TranslateKeyDown(const SDL_KeyboardEvent& event, bool textFollows);

// The characters of SDL text input (UTF-8) as code page 437 bytes: ASCII 32..126 as itself,
// characters code page 437 can show as its byte, everything else dropped.
std::string TranslateText(const char* utf8);
