// The display for the drawing tests.
#include "tests/support/headless_display.h"

#include "display/surface.h"
#include "frontends/script/headless_session.h"
#include "machine/keyboard.h"

void OpenHeadlessDisplayForTest() {
    UseHeadlessBackend();
    if (BackBuffer == nullptr) OpenDisplay();
    ResetKeyboard();
}
