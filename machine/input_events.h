// Raw input the frontends report beside the keyboard buffer and the mouse service: a key the
// program takes for itself (with its modifiers), the wheel, a dropped file, and a script's own lines. What
// any of it means is decided by the program that takes it.
#pragma once

#include <cstdint>
#include <string>

// The keys of a desktop keyboard that a frontend can name, beside the PC keyboard's values.
enum class InputKey : uint8_t {
    None,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PrintScreen,
    Enter,
    KeypadEnter,
};

// Modifier keys held with a key, as bits.
constexpr uint8_t ShiftHeld = 1, CtrlHeld = 2, AltHeld = 4;

struct InputEvent {
    enum Kind : uint8_t {
        KeyDown,       // `key` went down with `modifiers` (`repeat`: the desktop repeats a held key)
        WheelTurned,   // the mouse wheel turned `notches` notches, away from the user positive
        FileDropped,   // `path` was dropped on the window
        ScriptView,    // a script's view line: azimuth, elevation, distance, focal (when focalGiven)
        ScriptOpen,    // a script's open line: `path`
        ScriptReload,  // a script's reload line
        ScriptReset,   // a script's reset line
        ScriptFit,     // a script's fit line
    } kind = KeyDown;
    InputKey key = InputKey::None;
    uint8_t modifiers = 0;
    bool repeat = false;
    int notches = 0;
    float azimuth = 0, elevation = 0, distance = 0, focal = 0;
    bool focalGiven = false;
    std::string path;
};

// The most events that wait; an event past them is dropped (false).
constexpr int MaxWaitingInputEvents = 8;

// Queues the event; turns of the wheel in a row the same way wait as one, their notches added.
bool PostInputEvent(const InputEvent& event);
// True when an event waits, without taking it.
bool InputEventWaiting();
// Takes the oldest event; false when none waits.
bool TakeInputEvent(InputEvent& event);
// Forgets every waiting event.
void ResetInputEvents();

// Which keys the program takes for itself: a frontend reports a claimed key as a KeyDown event
// instead of giving it to the PC keyboard. With no claim set, no key is claimed.
using KeyClaim = bool (*)(InputKey key, uint8_t modifiers);
void SetKeyClaim(KeyClaim claim);
bool KeyClaimed(InputKey key, uint8_t modifiers);

// The frontend takes the input waiting on the platform: the window its desktop events, the script
// player its lines up to the next input. The view loop calls it once a poll, before reading the mouse.
void TakeInput();
