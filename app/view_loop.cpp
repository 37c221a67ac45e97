// The interactive view loop: one frame per event, the flickering cross, buttons and keys.
#include <cmath>

#include "app/viewer.h"
#include "mesh/geometry.h"
#include "mesh/store.h"
#include "system/file_watch.h"
#include "machine/keyboard.h"
#include "machine/mouse.h"
#include "system/termination_signals.h"
#include "machine/video.h"
#include "variants/variant.h"

namespace {

// Inverts the pixel at row * 320 + column, taken modulo 65,536; addresses past the picture are skipped.
void InvertPixel(uint32_t column, uint32_t row) {
    const uint32_t address = (row * 320u + column) & 0xFFFFu;
    if (address >= static_cast<uint32_t>(ScreenBytes)) return;
    uint8_t* frame = VisibleFrame();
    frame[address] = static_cast<uint8_t>(255 - frame[address]);
}

void VerticalArm() {
    for (int i = -2; i <= 2; ++i) InvertPixel(MouseX, MouseY + static_cast<uint32_t>(i));
}

void HorizontalArm() {
    for (int i = -2; i <= 2; ++i) InvertPixel(MouseX + static_cast<uint32_t>(i), MouseY);
}

// Polls until a button is down, a key or input for the scene waits (or the watched file changed),
// flashing the cross at the mouse position. True when the watched file changed.
bool WaitForEvent() {
    for (;;) {
        TakeViewerInput();
        ReadMouse(MouseButtons, MouseX, MouseY);
        VerticalArm();
        HorizontalArm();
        PresentFrame();
        VerticalArm();
        HorizontalArm();
        // A change of the watched file (--watch) asks for the file again, as F5 does.
        if (WatchedFileChanged()) return true;
        if (MouseButtons != 0 || KeyPressed() || SceneInputWaiting()) return false;
    }
}

float Step(float value, long double delta) { return static_cast<float>(value + delta); }

void ApplyButtons() {
    switch (MouseButtons) {
        case 1:
            ViewAzimuth = static_cast<float>(2.0L * MouseX);
            ViewElevation = static_cast<float>(2.0L * MouseY);
            break;
        case 2: {
            const int32_t dx = static_cast<int32_t>(MouseX) - ScreenCenterX;
            const int32_t dy = static_cast<int32_t>(MouseY) - ScreenCenterY;
            ShadeFaces(static_cast<float>(sinl(dx * 0.01745L)), static_cast<float>(cosl(dx * 0.01745L)),
                       static_cast<float>(sinl(dy * 0.01745L)));
            break;
        }
        case 3:
            ViewDistance = static_cast<float>(MouseX);
            FocalLength = static_cast<float>(10.0L * MouseY);
            break;
        case 4:
            // The unsigned position goes into the signed centre: 65535 becomes -1.
            ScreenCenterX = static_cast<int16_t>(MouseX);
            ScreenCenterY = static_cast<int16_t>(MouseY);
            break;
        default:
            break;
    }
}

void ApplyExtendedKey(uint8_t scan) {
    switch (scan) {
        case 72: ViewElevation = Step(ViewElevation, -1.0L); break;   // Up
        case 80: ViewElevation = Step(ViewElevation, 1.0L); break;    // Down
        case 75: ViewAzimuth = Step(ViewAzimuth, 1.0L); break;        // Left
        case 77: ViewAzimuth = Step(ViewAzimuth, -1.0L); break;       // Right
        case 71: ViewElevation = Step(ViewElevation, -10.0L); break;  // Home
        case 79: ViewElevation = Step(ViewElevation, 10.0L); break;   // End
        case 83: ViewAzimuth = Step(ViewAzimuth, 10.0L); break;       // Delete
        case 81: ViewAzimuth = Step(ViewAzimuth, -10.0L); break;      // Page Down
        default: break;
    }
}

void ApplyKey(uint8_t key) {
    switch (key) {
        case 0: ApplyExtendedKey(ReadKey()); break;
        case 27: QuitRequested = 1; break;
        case '+': ViewDistance = Step(ViewDistance, -1.01L); break;
        case '-': ViewDistance = Step(ViewDistance, 1.01L); break;
        case '/': FocalLength = Step(FocalLength, -1.01L); break;
        case '*': FocalLength = Step(FocalLength, 1.01L); break;
        case ',': EyeStep = static_cast<int16_t>(static_cast<uint16_t>(EyeStep) - 1u); break;
        case '.': EyeStep = static_cast<int16_t>(static_cast<uint16_t>(EyeStep) + 1u); break;
        case '1': TranslateMesh(1, 0, 0); break;
        case '7': TranslateMesh(-1, 0, 0); break;
        case '2': TranslateMesh(0, 1, 0); break;
        case '8': TranslateMesh(0, -1, 0); break;
        case '3': TranslateMesh(0, 0, 1); break;
        case '9': TranslateMesh(0, 0, -1); break;
        default: break;
    }
}

}  // namespace

void RunViewLoop() {
    for (bool first = true;;) {
        PrepareFrame(ViewAzimuth, ViewElevation, ViewDistance, FocalLength);
        RenderFrame(0);
        if (first) CheckFirstFrame();
        first = false;
        const bool fileChanged = WaitForEvent();
        ApplyButtons();
        // A new scene starts at its first view: the buttons of this turn no longer apply to it.
        if (ApplySceneInput()) first = true;
        if (fileChanged && ReadSceneAgain(false)) first = true;
        if (KeyPressed()) ApplyKey(ReadKey());
        // A closed window or a termination signal ends the loop like Escape.
        if (CloseRequested()) QuitRequested = 1;
        if (QuitRequested) return;
    }
}
