// A display without a window: the script player with nothing to play.
#include "frontends/script/headless_session.h"

#include <string>

#include "machine/backend_registry.h"
#include "machine/console.h"
#include "frontends/script/script_player.h"
#include "machine/video.h"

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
