// The interface of the implementations of the PC services, the frontends: the window, the headless
// script player and the page. The view loop and the engine never see which one runs; only start-up chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // Takes the input waiting on the platform: the window its desktop events (keys into the keyboard
    // buffer, the pointer and buttons, claimed keys and drops into the input events); the script player
    // runs its lines up to the next input. Called once a poll by the view loop (input_events.h), and
    // while the viewer is busy for a backend that TakesInputWhileBusy.
    virtual void TakeInput() = 0;
    // Int 33h function 3 (see mouse.h): the mouse as the last input left it; takes no input itself.
    virtual void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) = 0;
    // The keyboard buffer is read with nothing in it: the backend puts in the keys it has at hand
    // (the window its waiting key events, the script player the rest of its current key line).
    virtual void RefillKeyboard() = 0;
    // Waits until a key is in the keyboard buffer or the viewer is asked to close, taking input as it
    // comes (a read of the keyboard with nothing waiting calls it). False when no key can come any more.
    virtual bool WaitForInput() { return false; }
    // The visible frame reaches the screen (see video.h): the window presents it at the next display
    // refresh, or waits for a refresh or for input when nothing changed; the script player returns at once.
    virtual void PresentFrame() = 0;
    // True when every wait of the console is skipped.
    virtual bool SkipsWaits() const = 0;
    // True when TakeInput may be called while the viewer is busy with other work (a window, whose
    // close button and Escape then stop that work); a script's input waits for its turn.
    virtual bool TakesInputWhileBusy() const { return false; }
    // The title the window shows (UTF-8), now or once it opens; backends without a window ignore it.
    virtual void SetTitle(const std::string& title) { (void)title; }
    // A message line (UTF-8) that the window shows over the picture for a few seconds, never in
    // the frame; given before the window opens, it is shown once it does. Others ignore it.
    virtual void ShowNotice(const std::string& text) { (void)text; }
    // The help page (UTF-8 lines) that the window shows over the picture on F1.
    virtual void SetHelp(const std::vector<std::string>& lines) { (void)lines; }
    // The help page over the picture (until any key takes it away); others ignore it.
    virtual void ShowHelpPage() {}
    // Full screen on or off; others ignore it.
    virtual void ToggleFullScreen() {}
    // Saves the picture under the next free numbered name: as the window shows it (asShown), else the
    // frame at 320 x 200; says where in a notice. Others ignore it.
    virtual void SaveNumberedPicture(bool asShown) { (void)asShown; }
};
