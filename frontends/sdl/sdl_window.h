// The SDL2 window backend's class, shared by its two files: window.cpp (opening, the picture, the
// mouse service) and window_events.cpp (the desktop's events). Inside the window backend only.
#pragma once

#include "frontends/sdl/sdl_calls.h"

#include <chrono>
#include <string>
#include <vector>

#include "machine/picture_layout.h"
#include "frontends/sdl/desktop_identity.h"
#include "frontends/sdl/frame_sync.h"
#include "frontends/sdl/overlay.h"
#include "frontends/sdl/refresh.h"
#include "machine/video.h"
#include "frontends/sdl/window_backend.h"

constexpr const char* WindowTitle = "VELARO v4";

class SdlWindow final : public Backend {
public:
    using Clock = std::chrono::steady_clock;

    explicit SdlWindow(const WindowOptions& options) : options_(options) {}
    ~SdlWindow() override { Close(); }

    bool Open() override;
    void Close() override;
    void FrameChanged(bool whole) override;
    void TakeInput() override { TakeEvents(); }
    void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) override;
    void RefillKeyboard() override { TakeEvents(); }
    bool TakesInputWhileBusy() const override { return true; }
    bool WaitForInput() override;
    void PresentFrame() override;
    bool SkipsWaits() const override { return false; }
    void SetTitle(const std::string& title) override {
        title_ = title;
        if (window_ == nullptr) return;
        sdl.SetWindowTitle(window_, title_.c_str());
        NameWindowForTools(window_, title_);
    }
    void ShowNotice(const std::string& text) override {
        overlay_.AddNotice(text);
        presentNeeded_ = true;
    }
    void SetHelp(const std::vector<std::string>& lines) override {
        helpLines_ = lines;
        if (overlay_.HelpShown()) overlay_.SetHelp(helpLines_);
        presentNeeded_ = true;
    }
    void ShowHelpPage() override {
        overlay_.SetHelp(helpLines_);
        presentNeeded_ = true;
    }
    void ToggleFullScreen() override;
    void SaveNumberedPicture(bool asShown) override;

private:
    void TakeEvents();
    void HandleEvent(const SDL_Event& event);
    void HandleKeyDown(const SDL_KeyboardEvent& key, bool textFollows);
    void HandleWheel(const SDL_MouseWheelEvent& wheel);
    void PointerAt(int x, int y);
    void UpdateCursor();
    void UpdateLayout();
    bool FrameDiffersFromShown() const;
    // crossOn: the frame carries the cross (the view loop is between its passes 2 and 3).
    void Present(bool crossOn);

    WindowOptions options_;
    WindowOverlay overlay_;               // notices and help over the picture, never in the frame
    FrameSync frameSync_;                 // tells the window manager when everything given is drawn
    std::vector<std::string> helpLines_;  // the help page F1 shows
    bool dropText_ = false;               // the text of the key that took the help away is dropped
    int scale_ = 3;  // the scale the window opened at (after fitting the desktop)
    std::string title_ = WindowTitle;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;  // 320 x 200, the frame in 8-bit colour

    // Layout in output pixels; the pointer arrives in window coordinates.
    bool layoutDirty_ = true;
    int outputWidth_ = 0, outputHeight_ = 0, windowWidth_ = 1, windowHeight_ = 1;
    PictureArea picture_;
    RefreshClock refresh_;

    // What the window shows now, to present only when the frame or the palette changed.
    uint8_t shownFrame_[ScreenBytes] = {};
    uint8_t shownLevels_[256 * 3] = {};
    bool presentNeeded_ = true;

    // The mouse: the last pointer position in window coordinates, the buttons held, and the buttons
    // pressed since the last poll (so that a click shorter than one poll is still seen once).
    int pointerX_ = 0, pointerY_ = 0;
    uint16_t buttonsHeld_ = 0, buttonsPressed_ = 0;
    int cursorShown_ = -1;  // 1 shown, 0 hidden, -1 not known yet
    uint16_t reportedColumn_ = 0, reportedRow_ = 0;  // the mouse as the last poll reported it
    uint16_t reportedButtons_ = 0;
    bool mouseSteady_ = false;  // the last poll reported what the one before it did
    bool gaveInput_ = false;    // keys or input events given to the loop since the last present or wait
    uint8_t uncrossed_[ScreenBytes] = {};            // the frame without the cross, when it is hidden
};
