// A display without a window: the script player with nothing to play.
#include "platform/headless_session.h"

#include <string>

#include "platform/backend_registry.h"
#include "platform/script_player.h"

void UseHeadlessBackend() {
    if (ActiveBackend() != nullptr) return;
    std::string message;
    SelectBackend(CreateScriptPlayerFromText("", message));
}
