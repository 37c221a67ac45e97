// The SDL2 window's events: the desktop's mouse and keyboard turned into the values of the PC's mouse
// service and keyboard buffer; the keys the program claims, the wheel and dropped files into the
// input events; and what the window itself needs (close, resize, exposure).
#include <string>

#include "machine/input_events.h"
#include "machine/keyboard.h"
#include "frontends/sdl/keys.h"
#include "frontends/sdl/sdl_window.h"
#include "system/termination_signals.h"

namespace {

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
    const Uint32 state = sdl.GetGlobalMouseState(nullptr, nullptr);
    return static_cast<uint16_t>(((state & SDL_BUTTON_LMASK) ? 1 : 0) | ((state & SDL_BUTTON_RMASK) ? 2 : 0) |
                                 ((state & SDL_BUTTON_MMASK) ? 4 : 0));
}

// Keys that only change the ones pressed with them: they do not take the help away.
bool ModifierOnly(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
        case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR:
            return true;
        default:
            return false;
    }
}

}  // namespace

void SdlWindow::TakeEvents() {
    if (window_ == nullptr) return;
    // A key press is held back one event: when SDL reports text for it, the text event follows it
    // directly (both come from the same desktop event), and the text then stands for the key.
    const int keysBefore = KeyBufferUsed();
    SDL_Event event;
    SDL_KeyboardEvent heldKey{};
    bool keyHeld = false;
    while (sdl.PollEvent(&event)) {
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
    if (KeyBufferUsed() != keysBefore || InputEventWaiting()) gaveInput_ = true;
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
                case SDL_WINDOWEVENT_ENTER:
                case SDL_WINDOWEVENT_LEAVE:
                    presentNeeded_ = true;  // the cross shows or hides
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
            if (dropText_) {
                dropText_ = false;
                break;
            }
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
            presentNeeded_ = true;  // let go outside the window, the cross hides
            break;
        case SDL_MOUSEWHEEL:
            HandleWheel(event.wheel);
            break;
        case SDL_DROPFILE:
            // A file dropped on the window is shown in place of the scene.
            if (event.drop.file != nullptr) {
                InputEvent dropped;
                dropped.kind = InputEvent::FileDropped;
                dropped.path = event.drop.file;
                PostInputEvent(dropped);
                sdl.free(event.drop.file);
            }
            break;
        case SDL_DROPTEXT:
            if (event.drop.file != nullptr) sdl.free(event.drop.file);
            break;
        case SDL_SYSWMEVENT:
            frameSync_.Take(event.syswm.msg);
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
    // While the help is shown, any key takes it away and does nothing else.
    if (overlay_.HelpShown() && key.repeat == 0 && !ModifierOnly(key.keysym.sym)) {
        overlay_.SetHelp({});
        presentNeeded_ = true;
        dropText_ = textFollows;
        return;
    }
    // A key the program takes for itself is reported as it is, with its modifiers; the rest is
    // the PC keyboard's.
    const InputKey named = NamedKey(key.keysym.scancode);
    const uint8_t modifiers = ModifierBits(key.keysym.mod);
    if (KeyClaimed(named, modifiers)) {
        InputEvent pressed;
        pressed.kind = InputEvent::KeyDown;
        pressed.key = named;
        pressed.modifiers = modifiers;
        pressed.repeat = key.repeat != 0;
        PostInputEvent(pressed);
        return;
    }
    const PcKeyPress press = TranslateKeyDown(key, textFollows);
    if (press.kind == PcKeyPress::Key) PushKey(press.value, press.extended);
}

void SdlWindow::HandleWheel(const SDL_MouseWheelEvent& wheel) {
    // Reported with notches away from the user positive, whichever way the desktop counts them.
    InputEvent turned;
    turned.kind = InputEvent::WheelTurned;
    turned.notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (turned.notches != 0) PostInputEvent(turned);
}

void SdlWindow::PointerAt(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
    if (layoutDirty_) UpdateLayout();
    UpdateCursor();
}
