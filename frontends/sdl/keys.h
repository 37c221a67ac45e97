// Translation of SDL key events into the values of the PC keyboard and the names of the input events
// (inside the window backend only).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "machine/input_events.h"

// What a key press gives the PC keyboard.
struct PcKeyPress {
    enum Kind {
        None,  // nothing reaches the keyboard buffer
        Key,   // `value` goes into the buffer (an extended key as 0 + scan code)
    } kind = None;
    uint8_t value = 0;      // the character, or the scan code of an extended key
    bool extended = false;
};

// A key went down. `textFollows` is true when SDL reported text for this very press (the text
// event that comes right after it): the text then stands for the key and the press itself adds nothing.
PcKeyPress TranslateKeyDown(const SDL_KeyboardEvent& event, bool textFollows);

// The key as the input events name it (InputKey::None for a key they have no name for), and the
// modifiers held with it.
InputKey NamedKey(SDL_Scancode key);
uint8_t ModifierBits(Uint16 mod);

// The characters of SDL text input (UTF-8) as code page 437 bytes: ASCII 32..126 as itself,
// characters code page 437 can show as its byte, everything else dropped.
std::string TranslateText(const char* utf8);
