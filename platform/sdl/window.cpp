// The SDL2 window: shows the visible frame as mode 13h looked on a 4:3 screen, and turns the
// desktop's mouse and keyboard into the values of the PC's mouse service and keyboard buffer.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "platform/picture_layout.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/refresh.h"
#include "platform/sdl/screenshot.h"
#include "platform/termination_signals.h"
#include "platform/video.h"
#include "platform/window_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* WindowTitle = "VELARO v4";
constexpr int WindowUnitWidth = 320;  // --scale N gives a window of N x (320 x 240)
constexpr int WindowUnitHeight = 240;

uint16_t ButtonBit(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// The buttons held down now, as the desktop knows them.
uint16_t DesktopButtons() {
    const Uint32 state = SDL_GetGlobalMouseState(nullptr, nullptr);
    return static_cast<uint16_t>(((state & SDL_BUTTON_LMASK) ? 1 : 0) | ((state & SDL_BUTTON_RMASK) ? 2 : 0) |
                                 ((state & SDL_BUTTON_MMASK) ? 4 : 0));
}

// The largest scale up to the one asked for whose window fits the desktop's usable area; a note on
// standard error when it is smaller than the one asked for.
int FittingScale(const WindowOptions& options) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return options.scale;
    // The window manager puts a title bar above the window; it must stay on the desktop so that the
    // window can still be moved and closed, so that much height is kept free above the picture.
    constexpr int TitleBarAllowance = 48;
    int scale = options.scale;
    while (scale > 1 && (scale * WindowUnitWidth > usable.w ||
                         scale * WindowUnitHeight + TitleBarAllowance > usable.h))
        --scale;
    if (scale != options.scale)
        std::fprintf(stderr, "%s: note: --scale %d does not fit the desktop (%d x %d): using --scale %d (%d x %d)\n",
                     options.programName.c_str(), options.scale, usable.w, usable.h, scale,
                     scale * WindowUnitWidth, scale * WindowUnitHeight);
    return scale;
}

class SdlWindow final : public Backend {
public:
    explicit SdlWindow(const WindowOptions& options) : options_(options) {}
    ~SdlWindow() override { Close(); }

    bool Open() override;
    void Close() override;
    void FrameChanged(bool whole) override;
    void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) override;
    void PumpInput() override { TakeEvents(); }
    bool TakesInputWhileBusy() const override { return true; }
    bool WaitForInput() override;
    void CrossShown() override;
    bool SkipsWaits() const override { return false; }
    void SetTitle(const std::string& title) override {
        title_ = title;
        if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
    }

private:
    void TakeEvents();
    void HandleEvent(const SDL_Event& event);
    void HandleKeyDown(const SDL_KeyboardEvent& key, bool textFollows);
    void HandleWheel(const SDL_MouseWheelEvent& wheel);
    void PointerAt(int x, int y);
    void UpdateCursor();
    void UpdateLayout();
    bool FrameDiffersFromShown() const;
    void Present();
    void ToggleFullscreen();

    WindowOptions options_;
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
};

bool SdlWindow::Open() {
    // Xlib converts the window title through the character-type locale, and in the C locale every
    // character past ASCII (the title's dash, an accented file name) is lost. The viewer's own text
    // handling uses no locale, so the character type alone is set, to UTF-8.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Hidden until the renderer is made: a renderer may need to make the window anew, and the
    // desktop should see only the final one appear.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int scale = FittingScale(options_);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               scale * WindowUnitWidth, scale * WindowUnitHeight, flags);
    if (window_ == nullptr) return false;
    SDL_SetWindowMinimumSize(window_, WindowUnitWidth / 4, WindowUnitHeight / 4);
    // A renderer that presents in step with the display, when the system has one.
    const Uint32 tries[] = {SDL_RENDERER_PRESENTVSYNC, 0};
    for (Uint32 wanted : tries) {
        renderer_ = SDL_CreateRenderer(window_, -1, wanted);
        if (renderer_ != nullptr) break;
    }
    if (renderer_ == nullptr) {
        Close();
        return false;
    }
    frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      ScreenWidth, ScreenHeight);
    if (frameTexture_ == nullptr) {
        Close();
        return false;
    }
    // Deliberate: nearest neighbour, not smoothing. Rows and columns then differ by one display pixel
    // in size, but every display pixel shows exactly one frame pixel's colour: the stereo
    // checkerboard never mixes a red and a green pixel into one, which glasses could not separate.
    SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeNearest);
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    std::memset(shownFrame_, 0, sizeof shownFrame_);
    std::memset(shownLevels_, 0, sizeof shownLevels_);
    presentNeeded_ = true;
    layoutDirty_ = true;
    refresh_ = RefreshClock();
    buttonsHeld_ = buttonsPressed_ = 0;
    cursorShown_ = -1;
    return true;
}

void SdlWindow::Close() {
    if (frameTexture_ != nullptr) SDL_DestroyTexture(frameTexture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    frameTexture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    // Deliberate: SDL itself stays loaded until the process ends. Unloading it would free nothing
    // that the end of the process does not, and would unload the X libraries it opened, turning
    // their one-time allocations into reported leaks.
}

void SdlWindow::FrameChanged(bool whole) {
    if (window_ == nullptr) return;
    // A new frame is shown at the next refresh: the view loop always calls CrossShown right after.
    if (whole) return;
    // Console text: shown only when a refresh is due, never waiting for one. Taking the input here
    // keeps the window answering (close, resize) while the start-up writes its progress.
    if (!refresh_.Due(Clock::now())) return;
    TakeEvents();
    if (presentNeeded_ || FrameDiffersFromShown()) Present();
}

void SdlWindow::CrossShown() {
    if (window_ == nullptr) return;
    // The frame with the cross on it reaches the display at a refresh: wait for one, then present.
    if (presentNeeded_ || FrameDiffersFromShown()) {
        const auto wait = refresh_.UntilDue(Clock::now());
        if (wait > Clock::duration::zero())
            SDL_Delay(static_cast<Uint32>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
        Present();
        return;
    }
    // Nothing new to show: sleep until the next refresh unless input arrives first. The input
    // stays queued for the next poll, so the cross is never on the frame when it is taken.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(refresh_.UntilNextRefresh(Clock::now())).count();
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<long long>(ms, 1)));
}

void SdlWindow::ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) {
    buttons = column = row = 0;
    if (window_ == nullptr) return;
    TakeEvents();
    if (layoutDirty_) UpdateLayout();
    // The pointer in output pixels (they differ from window coordinates on high-density screens).
    const int x = static_cast<int>(static_cast<long>(pointerX_) * outputWidth_ / windowWidth_);
    const int y = static_cast<int>(static_cast<long>(pointerY_) * outputHeight_ / windowHeight_);
    column = static_cast<uint16_t>(CellUnder(x, picture_.x, picture_.w, ScreenWidth));
    row = static_cast<uint16_t>(CellUnder(y, picture_.y, picture_.h, ScreenHeight));
    buttons = static_cast<uint16_t>(buttonsHeld_ | buttonsPressed_);
    buttonsPressed_ = 0;
}

bool SdlWindow::WaitForInput() {
    if (window_ == nullptr) return false;
    // Sleeps until the desktop sends an event; a termination signal is seen within the timeout.
    TakeEvents();
    if (KeyBufferUsed() == 0 && !CloseRequested()) SDL_WaitEventTimeout(nullptr, 100);
    return true;
}

void SdlWindow::TakeEvents() {
    if (window_ == nullptr) return;
    // A key press is held back one event: when SDL reports text for it, the text event follows it
    // directly (both come from the same desktop event), and the text then stands for the key.
    SDL_Event event;
    SDL_KeyboardEvent heldKey{};
    bool keyHeld = false;
    while (SDL_PollEvent(&event)) {
        if (keyHeld) {
            HandleKeyDown(heldKey, event.type == SDL_TEXTINPUT);
            keyHeld = false;
        }
        if (event.type == SDL_KEYDOWN) {
            heldKey = event.key;
            keyHeld = true;
            continue;
        }
        HandleEvent(event);
    }
    if (keyHeld) HandleKeyDown(heldKey, false);
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            RequestClose();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    RequestClose();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    layoutDirty_ = true;
                    presentNeeded_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A button let go while the desktop had the mouse (a window switch) is not
                    // reported to the window: ask the desktop which buttons are still down.
                    buttonsHeld_ &= DesktopButtons();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    presentNeeded_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_TEXTINPUT:
            for (char c : TranslateText(event.text.text)) PushKey(static_cast<uint8_t>(c), false);
            break;
        case SDL_MOUSEMOTION:
            PointerAt(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            PointerAt(event.button.x, event.button.y);
            buttonsHeld_ |= ButtonBit(event.button.button);
            buttonsPressed_ |= ButtonBit(event.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            PointerAt(event.button.x, event.button.y);
            buttonsHeld_ &= static_cast<uint16_t>(~ButtonBit(event.button.button));
            break;
        case SDL_MOUSEWHEEL:
            HandleWheel(event.wheel);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            presentNeeded_ = true;
            break;
        default:
            break;
    }
}

void SdlWindow::HandleKeyDown(const SDL_KeyboardEvent& key, bool textFollows) {
    const PcKeyPress press = TranslateKeyDown(key, textFollows);
    switch (press.kind) {
        case PcKeyPress::Key:
            PushKey(press.value, press.extended);
            break;
        case PcKeyPress::ToggleFullscreen:
            ToggleFullscreen();
            break;
        case PcKeyPress::SaveScreenshot:
            SaveNumberedScreenshot();
            break;
        case PcKeyPress::None:
            break;
    }
}

void SdlWindow::HandleWheel(const SDL_MouseWheelEvent& wheel) {
    // Each notch types the distance key: away from the user '+' (nearer), towards the user '-'.
    int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    for (; notches > 0; --notches) PushKey('+', false);
    for (; notches < 0; ++notches) PushKey('-', false);
}

void SdlWindow::PointerAt(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
    if (layoutDirty_) UpdateLayout();
    UpdateCursor();
}

void SdlWindow::UpdateCursor() {
    const int px = static_cast<int>(static_cast<long>(pointerX_) * outputWidth_ / windowWidth_);
    const int py = static_cast<int>(static_cast<long>(pointerY_) * outputHeight_ / windowHeight_);
    const bool over = px >= picture_.x && px < picture_.x + picture_.w && py >= picture_.y &&
                      py < picture_.y + picture_.h;
    // The desktop's pointer is hidden over the picture, where the cross stands for it.
    const int shown = over ? 0 : 1;
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
}

void SdlWindow::UpdateLayout() {
    layoutDirty_ = false;
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_) != 0) {
        outputWidth_ = windowWidth_;
        outputHeight_ = windowHeight_;
    }
    windowWidth_ = std::max(windowWidth_, 1);
    windowHeight_ = std::max(windowHeight_, 1);
    picture_ = PictureRect(outputWidth_, outputHeight_);

    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    refresh_.SetRate(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);

    UpdateCursor();
}

bool SdlWindow::FrameDiffersFromShown() const {
    return std::memcmp(shownFrame_, VisibleFrame(), ScreenBytes) != 0 ||
           std::memcmp(shownLevels_, DacLevels(), sizeof shownLevels_) != 0;
}

void SdlWindow::Present() {
    if (layoutDirty_) UpdateLayout();
    const uint8_t* frame = VisibleFrame();
    const uint8_t* levels = DacLevels();
    Uint32 colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | static_cast<Uint32>(ExpandDacLevel(levels[3 * i])) << 16 |
                     static_cast<Uint32>(ExpandDacLevel(levels[3 * i + 1])) << 8 |
                     ExpandDacLevel(levels[3 * i + 2]);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frameTexture_, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < ScreenHeight; ++y) {
            Uint32* out = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + y * pitch);
            const uint8_t* in = frame + y * ScreenWidth;
            for (int x = 0; x < ScreenWidth; ++x) out[x] = colours[in[x]];
        }
        SDL_UnlockTexture(frameTexture_);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect target{picture_.x, picture_.y, picture_.w, picture_.h};
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, &target);
    SDL_RenderPresent(renderer_);

    std::memcpy(shownFrame_, frame, ScreenBytes);
    std::memcpy(shownLevels_, levels, sizeof shownLevels_);
    presentNeeded_ = false;
    refresh_.Presented(Clock::now());
}

void SdlWindow::ToggleFullscreen() {
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    layoutDirty_ = true;
    presentNeeded_ = true;
}

}  // namespace

Backend* CreateWindowBackend(const WindowOptions& options, std::string& reason) {
    // The software GL driver starts a drawing thread per processor, each with large reservations of
    // address space: under an address-space limit (ulimit -v) it would die at start. It draws on
    // its own thread then, unless the user chose otherwise; a 320 x 200 picture needs no more.
    rlimit space;
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) ::setenv("LP_NUM_THREADS", "0", 0);
    // Ctrl+C and termination requests are the generic platform code's; SDL keeps out of them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a desktop (no X11 or Wayland display named) only the console's own display is left;
    // asking for it alone also keeps the desktop libraries from complaining on the terminal.
    const bool desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!desktop && std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = desktop ? SDL_GetError()
                         : std::string("no display (DISPLAY and WAYLAND_DISPLAY are not set; ") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    // SDL's stand-in drivers open windows that nobody can see or answer: no display either.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        reason = std::string("no display (only SDL's '") + driver + "' video driver is available)";
        SDL_Quit();
        return nullptr;
    }
    return new SdlWindow(options);
}
