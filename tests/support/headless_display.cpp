// The display for the drawing tests.
#include "tests/support/headless_display.h"

#include "display/surface.h"
#include "platform/script/headless_session.h"
#include "platform/keyboard.h"

void OpenHeadlessDisplayForTest() {
    UseHeadlessBackend();
    if (BackBuffer == nullptr) OpenDisplay();
    ResetKeyboard();
}
