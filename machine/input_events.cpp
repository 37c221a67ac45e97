// The queue of raw input events, oldest first, and the keys the program claims.
#include "machine/input_events.h"

#include <deque>

#include "machine/backend_registry.h"

namespace {
std::deque<InputEvent> waiting;
KeyClaim keyClaim = nullptr;
}  // namespace

bool PostInputEvent(const InputEvent& event) {
    if (event.kind == InputEvent::WheelTurned && !waiting.empty() && waiting.back().kind == InputEvent::WheelTurned &&
        (waiting.back().notches > 0) == (event.notches > 0)) {
        // Held within a range no wheel reaches, so that the sum cannot overflow.
        constexpr long long Most = 1 << 20;
        const long long sum = static_cast<long long>(waiting.back().notches) + event.notches;
        waiting.back().notches = static_cast<int>(sum > Most ? Most : sum < -Most ? -Most : sum);
        return true;
    }
    if (waiting.size() >= static_cast<size_t>(MaxWaitingInputEvents)) return false;
    waiting.push_back(event);
    return true;
}

bool InputEventWaiting() { return !waiting.empty(); }

bool TakeInputEvent(InputEvent& event) {
    if (waiting.empty()) return false;
    event = std::move(waiting.front());
    waiting.pop_front();
    return true;
}

void ResetInputEvents() { waiting.clear(); }

void SetKeyClaim(KeyClaim claim) { keyClaim = claim; }

bool KeyClaimed(InputKey key, uint8_t modifiers) {
    return key != InputKey::None && keyClaim != nullptr && keyClaim(key, modifiers);
}

void TakeInput() {
    if (Backend* backend = ActiveBackend()) backend->TakeInput();
}
