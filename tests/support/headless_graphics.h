// The graphics mode for the platform's and the reader's tests: on, windowless, silent.
#pragma once

#include "frontends/script/headless_session.h"
#include "machine/keyboard.h"

// Selects a headless backend with no script and sets the graphics mode (once); clears the keyboard.
inline void OpenHeadlessGraphicsForTest() {
    StartHeadlessSession(false);
    ResetKeyboard();
}
