// The keyboard buffer: 16 bytes of keys, an extended key taking two (0, then its scan code).
#include "platform/keyboard.h"

#include <atomic>

#include "platform/backend_registry.h"

namespace {
uint8_t buffer[KeyBufferSize];
int head = 0;
int used = 0;
std::atomic<bool> closeRequested{false};

void Pump() {
    if (Backend* backend = ActiveBackend()) backend->PumpInput();
}
}  // namespace

bool PushKeyByte(uint8_t value) {
    if (used == KeyBufferSize) return false;
    buffer[(head + used) % KeyBufferSize] = value;
    ++used;
    return true;
}

bool PushKey(uint8_t character, bool extended) {
    if (!extended) return PushKeyByte(character);
    if (used > KeyBufferSize - 2) return false;
    PushKeyByte(0);
    PushKeyByte(character);
    return true;
}

int KeyBufferUsed() { return used; }

void ResetKeyboard() {
    head = 0;
    used = 0;
    closeRequested = false;
}

bool KeyPressed() {
    if (used == 0 && !closeRequested) Pump();
    return used > 0 || closeRequested;
}

uint8_t ReadKey() {
    // A close request reads as Escape at once: the loop ends without working through older keys.
    if (closeRequested) return 27;
    if (used == 0) Pump();
    if (used == 0) return 0;
    const uint8_t value = buffer[head];
    head = (head + 1) % KeyBufferSize;
    --used;
    return value;
}

void RequestClose() { closeRequested = true; }

bool CloseRequested() { return closeRequested; }
