// The keyboard buffer: 16 keys, an extended key taking one place and read as 0, then its scan code.
#include "machine/keyboard.h"

#include "machine/backend_registry.h"
#include "system/termination_signals.h"

namespace {
struct Slot {
    uint8_t value;
    bool extended;
};
Slot buffer[KeyBufferSize];
int head = 0;
int used = 0;
bool zeroRead = false;  // the key at the head is extended and its 0 has been read

void Pump() {
    if (Backend* backend = ActiveBackend()) backend->RefillKeyboard();
}
}  // namespace

bool PushKey(uint8_t character, bool extended) {
    if (used == KeyBufferSize) return false;
    buffer[(head + used) % KeyBufferSize] = {character, extended};
    ++used;
    return true;
}

int KeyBufferUsed() { return used; }

void ResetKeyboard() {
    head = 0;
    used = 0;
    zeroRead = false;
    ForgetCloseRequest();
}

bool KeyPressed() {
    if (used == 0 && !CloseRequested()) Pump();
    return used > 0 || CloseRequested();
}

uint8_t ReadKey() {
    // A close request reads as Escape at once: the loop ends without working through older keys.
    if (CloseRequested()) return 27;
    if (used == 0) Pump();
    while (used == 0) {
        Backend* backend = ActiveBackend();
        if (backend == nullptr || !backend->WaitForInput()) return 0;
        if (CloseRequested()) return 27;
    }
    const Slot key = buffer[head];
    if (key.extended && !zeroRead) {
        zeroRead = true;
        return 0;
    }
    zeroRead = false;
    head = (head + 1) % KeyBufferSize;
    --used;
    return key.value;
}

bool EscapeWaiting() {
    for (int i = 0; i < used; ++i) {
        const Slot& key = buffer[(head + i) % KeyBufferSize];
        if (!key.extended && key.value == 27) return true;
    }
    return false;
}
