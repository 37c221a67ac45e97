// The two implementations of the PC services: the SDL2 window and the headless script player.
// The view loop and the engine never see which one runs; only start-up chooses.
#pragma once

#include <cstdint>
#include <string>

class Backend {
public:
    virtual ~Backend() = default;
    // Graphics mode on (the window opens). Returns false when no display can be opened.
    virtual bool Open() = 0;
    // Back to text mode (the window closes). Called only after a successful Open.
    virtual void Close() = 0;
    // The visible frame or the palette changed. `whole` is true for a complete new frame;
    // false for console text, which is shown only when a refresh is due and never waits.
    virtual void FrameChanged(bool whole) = 0;
    // Int 33h function 3 (see mouse.h). Input waiting on the platform is taken into the keyboard first.
    virtual void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) = 0;
    // Takes input waiting on the platform into the keyboard buffer (keyboard.h calls it).
    virtual void PumpInput() = 0;
    // The cross stands on the visible frame (see mouse.h).
    virtual void CrossShown() = 0;
    // True when every wait of the console is skipped.
    virtual bool SkipsWaits() const = 0;
};

// The backend in use; nullptr until start-up selects one.
Backend* ActiveBackend();
// Makes backend the one in use and takes ownership of it; the previous one is deleted.
void SelectBackend(Backend* backend);

struct WindowOptions {
    int scale = 3;          // window of scale x (320 x 240)
    bool fullscreen = false;
};

// The SDL2 window. Returns nullptr with a reason when there is no display to open a window on.
Backend* CreateWindowBackend(const WindowOptions& options, std::string& reason);

// The script player: reads and checks the whole script first. On a read failure or a malformed
// line returns nullptr with a message naming the line number.
Backend* CreateScriptPlayer(const std::string& path, std::string& message);

// Writes the visible frame as an 8-bit indexed PNG (colour type 3, all 256 palette entries).
// Returns false with a reason when the file cannot be written.
bool SaveVisibleFramePng(const std::string& path, std::string& reason);

// Ends the program with the exit code after closing the display if it is open.
[[noreturn]] void ExitProgram(int code);

// The script player on script text instead of a file (the empty text makes a silent headless display).
Backend* CreateScriptPlayerFromText(const std::string& text, std::string& message);
