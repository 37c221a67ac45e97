// A display without a window: the script player with nothing to play.
#include "platform/script/headless_session.h"

#include <string>

#include "platform/backend_registry.h"
#include "platform/console.h"
#include "platform/script/script_player.h"
#include "platform/video.h"

void UseHeadlessBackend() {
    if (ActiveBackend() != nullptr) return;
    std::string message;
    SelectBackend(CreateScriptPlayerFromText("", message));
}

void StartHeadlessSession(bool consoleOnScreen) {
    UseHeadlessBackend();
    if (!GraphicsModeOn()) SetGraphicsMode();
    if (consoleOnScreen) ConsoleRouteToGraphics();
}
