// The SDL2 window: shows the visible frame with square pixels, or as mode 13h looked on a 4:3 screen, with notices and the
// help over it, and answers the PC's mouse service from the pointer (its events: window_events.cpp).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/input_events.h"
#include "machine/keyboard.h"
#include "machine/picture_layout.h"
#include "frontends/sdl/desktop_identity.h"
#include "frontends/sdl/sdl_window.h"
#include "system/termination_signals.h"
#include "machine/video.h"
#include "frontends/sdl/screenshot.h"
#include "frontends/sdl/window_backend.h"
#include "frontends/sdl/window_platform.h"

namespace {

using Clock = SdlWindow::Clock;

constexpr int WindowUnitWidth = 320;  // --scale N gives a window of N x (320 x 200), or N x (320 x 240) at 4:3
int WindowUnitHeight() { return PictureUnitHeight(); }

// The largest scale up to the one asked for whose window fits the desktop's usable area; a note on
// standard error when it is smaller than the one asked for.
int FittingScale(const WindowOptions& options) {
    SDL_Rect usable;
    if (!UsableDesktopArea(usable)) return options.scale;
    // The window manager puts a title bar above the window; it must stay on the desktop so that the
    // window can still be moved and closed, so that much height is kept free above the picture.
    constexpr int TitleBarAllowance = 48;
    int scale = options.scale;
    while (scale > 1 && (scale * WindowUnitWidth > usable.w ||
                         scale * WindowUnitHeight() + TitleBarAllowance > usable.h))
        --scale;
    if (scale != options.scale)
        std::fprintf(stderr, "%s: note: --scale %d does not fit the desktop (%d x %d): using --scale %d (%d x %d)\n",
                     options.programName.c_str(), options.scale, usable.w, usable.h, scale,
                     scale * WindowUnitWidth, scale * WindowUnitHeight());
    return scale;
}

// The frame without the cross the view loop stands on it at (column, row): its ten inversions
// (5 pixels of each arm at row * 320 + column modulo 65,536, past the picture skipped) done again.
void WithoutCross(uint8_t* frame, uint16_t column, uint16_t row) {
    auto invert = [frame](uint32_t c, uint32_t r) {
        const uint32_t address = (r * 320u + c) & 0xFFFFu;
        if (address < static_cast<uint32_t>(ScreenBytes)) frame[address] = static_cast<uint8_t>(255 - frame[address]);
    };
    for (int i = -2; i <= 2; ++i) invert(column, row + static_cast<uint32_t>(i));
    for (int i = -2; i <= 2; ++i) invert(column + static_cast<uint32_t>(i), row);
}

}  // namespace

bool SdlWindow::Open() {
    // Xlib converts the window title through the character-type locale, and in the C locale every
    // character past ASCII (the title's dash, an accented file name) is lost. The viewer's own text
    // handling uses no locale, so the character type alone is set, to UTF-8.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
    if (sdl.WasInit(SDL_INIT_VIDEO) == 0 && sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Hidden until the renderer is made: a renderer may need to make the window anew, and the
    // desktop should see only the final one appear.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= PlatformWindowFlags();
    const int scale = FittingScale(options_);
    scale_ = scale;
    window_ = sdl.CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               scale * WindowUnitWidth, scale * WindowUnitHeight(), flags);
    if (window_ == nullptr) return false;
    sdl.SetWindowMinimumSize(window_, WindowUnitWidth / 4, WindowUnitHeight() / 4);
    // A renderer that presents in step with the display, when the system has one.
    const Uint32 tries[] = {SDL_RENDERER_PRESENTVSYNC, 0};
    for (Uint32 wanted : tries) {
        renderer_ = sdl.CreateRenderer(window_, -1, wanted);
        if (renderer_ != nullptr) break;
    }
    if (renderer_ == nullptr) {
        Close();
        return false;
    }
    frameTexture_ = sdl.CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      ScreenWidth, ScreenHeight);
    if (frameTexture_ == nullptr) {
        Close();
        return false;
    }
    // Deliberate: nearest neighbour, not smoothing. Rows and columns then differ by one display pixel
    // in size, but every display pixel shows exactly one frame pixel's colour: the stereo
    // checkerboard never mixes a red and a green pixel into one, which glasses could not separate.
    sdl.SetTextureScaleMode(frameTexture_, SDL_ScaleModeNearest);
    // Once the renderer has its final window: the name tools read, and the program's icon.
    NameWindowForTools(window_, title_);
    SetWindowIconFromFile(window_, options_.programName);
    frameSync_.Attach(window_);
    sdl.ShowWindow(window_);
    sdl.StartTextInput();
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
    frameSync_.Detach();
    if (frameTexture_ != nullptr) sdl.DestroyTexture(frameTexture_);
    if (renderer_ != nullptr) sdl.DestroyRenderer(renderer_);
    if (window_ != nullptr) sdl.DestroyWindow(window_);
    frameTexture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    // Deliberate: SDL itself stays loaded until the process ends. Unloading it would free nothing
    // that the end of the process does not, and would unload the X libraries it opened, turning
    // their one-time allocations into reported leaks.
}

void SdlWindow::FrameChanged(bool whole) {
    if (window_ == nullptr) return;
    // A new frame is shown at the next refresh: the view loop presents it right after.
    if (whole) return;
    // Console text: shown only when a refresh is due, never waiting for one. Taking the input here
    // keeps the window answering (close, resize) while the start-up writes its progress.
    if (!refresh_.Due(Clock::now())) return;
    TakeEvents();
    if (overlay_.Expire(Clock::now())) presentNeeded_ = true;
    if (presentNeeded_ || FrameDiffersFromShown()) Present(false);
}

void SdlWindow::PresentFrame() {
    if (window_ == nullptr) return;
    // Input given since the last present or wait is acted on after this poll.
    const bool gaveInput = gaveInput_;
    gaveInput_ = false;
    if (overlay_.Expire(Clock::now())) presentNeeded_ = true;
    // The frame with the cross on it reaches the display at a refresh: wait for one, then present.
    if (presentNeeded_ || FrameDiffersFromShown()) {
        const auto wait = refresh_.UntilDue(Clock::now());
        if (wait > Clock::duration::zero())
            sdl.Delay(static_cast<Uint32>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
        Present(true);
        return;
    }
    // Nothing new to show. When the loop has nothing left to act on either (no input given since the
    // last poll, no key, the mouse as it was), everything the input so far asked for is on the
    // screen: the window manager's last sync request is answered.
    if (!gaveInput && mouseSteady_ && KeyBufferUsed() == 0 && !InputEventWaiting() && !CloseRequested())
        frameSync_.Answer();
    // Sleep until the next refresh unless input arrives first. The input stays queued for the next
    // poll, so the cross is never on the frame when it is taken.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(refresh_.UntilNextRefresh(Clock::now())).count();
    sdl.WaitEventTimeout(nullptr, static_cast<int>(std::max<long long>(ms, 1)));
}

void SdlWindow::ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) {
    buttons = column = row = 0;
    if (window_ == nullptr) return;
    if (layoutDirty_) UpdateLayout();
    // The pointer in output pixels (they differ from window coordinates on high-density screens).
    const int x = static_cast<int>(static_cast<long>(pointerX_) * outputWidth_ / windowWidth_);
    const int y = static_cast<int>(static_cast<long>(pointerY_) * outputHeight_ / windowHeight_);
    column = static_cast<uint16_t>(CellUnder(x, picture_.x, picture_.w, ScreenWidth));
    row = static_cast<uint16_t>(CellUnder(y, picture_.y, picture_.h, ScreenHeight));
    buttons = static_cast<uint16_t>(buttonsHeld_ | buttonsPressed_);
    buttonsPressed_ = 0;
    // A reading like the one before: the loop has already acted on it (a button's turn is drawn).
    mouseSteady_ = column == reportedColumn_ && row == reportedRow_ && buttons == reportedButtons_;
    reportedColumn_ = column;
    reportedRow_ = row;
    reportedButtons_ = buttons;
}

bool SdlWindow::WaitForInput() {
    if (window_ == nullptr) return false;
    // Sleeps until the desktop sends an event; a termination signal is seen within the timeout.
    TakeEvents();
    if (KeyBufferUsed() == 0 && !CloseRequested()) sdl.WaitEventTimeout(nullptr, 100);
    return true;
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
    sdl.ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
}

void SdlWindow::UpdateLayout() {
    layoutDirty_ = false;
    sdl.GetWindowSize(window_, &windowWidth_, &windowHeight_);
    if (sdl.GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_) != 0) {
        outputWidth_ = windowWidth_;
        outputHeight_ = windowHeight_;
    }
    windowWidth_ = std::max(windowWidth_, 1);
    windowHeight_ = std::max(windowHeight_, 1);
    picture_ = PictureRect(outputWidth_, outputHeight_);

    SDL_DisplayMode mode;
    const int display = sdl.GetWindowDisplayIndex(window_);
    refresh_.SetRate(display >= 0 && sdl.GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);

    UpdateCursor();
}

bool SdlWindow::FrameDiffersFromShown() const {
    return std::memcmp(shownFrame_, VisibleFrame(), ScreenBytes) != 0 ||
           std::memcmp(shownLevels_, DacLevels(), sizeof shownLevels_) != 0;
}


void SdlWindow::Present(bool crossOn) {
    if (layoutDirty_) UpdateLayout();
    const uint8_t* frame = VisibleFrame();
    // With the pointer away from the window and no button held, the cross is not shown: it would
    // stand still at the edge, where the pointer is not.
    const bool crossHidden = crossOn && buttonsHeld_ == 0 && sdl.GetMouseFocus() != window_;
    if (crossHidden) {
        std::memcpy(uncrossed_, frame, ScreenBytes);
        WithoutCross(uncrossed_, reportedColumn_, reportedRow_);
    }
    const uint8_t* shown = crossHidden ? uncrossed_ : frame;
    const uint8_t* levels = DacLevels();
    Uint32 colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | static_cast<Uint32>(ExpandDacLevel(levels[3 * i])) << 16 |
                     static_cast<Uint32>(ExpandDacLevel(levels[3 * i + 1])) << 8 |
                     ExpandDacLevel(levels[3 * i + 2]);
    void* pixels = nullptr;
    int pitch = 0;
    if (sdl.LockTexture(frameTexture_, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < ScreenHeight; ++y) {
            Uint32* out = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + y * pitch);
            const uint8_t* in = shown + y * ScreenWidth;
            for (int x = 0; x < ScreenWidth; ++x) out[x] = colours[in[x]];
        }
        sdl.UnlockTexture(frameTexture_);
    }
    sdl.SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl.RenderClear(renderer_);
    const SDL_Rect target{picture_.x, picture_.y, picture_.w, picture_.h};
    sdl.RenderCopy(renderer_, frameTexture_, nullptr, &target);
    overlay_.Draw(renderer_, picture_, Clock::now());
    sdl.RenderPresent(renderer_);

    std::memcpy(shownFrame_, frame, ScreenBytes);
    std::memcpy(shownLevels_, levels, sizeof shownLevels_);
    presentNeeded_ = false;
    refresh_.Presented(Clock::now());
}

void SdlWindow::SaveNumberedPicture(bool asShown) {
    if (window_ == nullptr) return;
    const std::string said = SaveNumberedScreenshot(asShown ? scale_ : 0);
    if (!said.empty()) ShowNotice(said);
}

void SdlWindow::ToggleFullScreen() {
    if (window_ == nullptr) return;
    const bool on = (sdl.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    sdl.SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    layoutDirty_ = true;
    presentNeeded_ = true;
}

Backend* CreateWindowBackend(const WindowOptions& options, std::string& reason) {
    // SDL itself comes only now: everything that opens no window goes without it.
    std::string missing;
    if (!LoadSdl(missing)) {
        reason = "the window's library SDL2 could not be loaded: " + missing;
        return nullptr;
    }
    // The software GL driver starts a drawing thread per processor, each with large reservations of
    // address space: under an address-space limit (ulimit -v) it would die at start. It draws on
    // its own thread then, unless the user chose otherwise; a 320 x 200 picture needs no more.
    rlimit space;
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) ::setenv("LP_NUM_THREADS", "0", 0);
    // Ctrl+C and termination requests are the generic platform code's; SDL keeps out of them.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a desktop (no X11 or Wayland display named) only the console's own display is left;
    // asking for it alone also keeps the desktop libraries from complaining on the terminal.
    const bool desktop = DesktopNamed();
    if (!desktop && std::getenv("SDL_VIDEODRIVER") == nullptr) sdl.SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = desktop ? sdl.GetError()
                         : std::string("no display (DISPLAY and WAYLAND_DISPLAY are not set; ") + sdl.GetError() + ")";
        sdl.Quit();
        return nullptr;
    }
    // SDL's stand-in drivers open windows that nobody can see or answer: no display either.
    const char* driver = sdl.GetCurrentVideoDriver();
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        reason = std::string("no display (only SDL's '") + driver + "' video driver is available)";
        sdl.Quit();
        return nullptr;
    }
    return new SdlWindow(options);
}
