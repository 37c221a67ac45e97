// The input the frontends report beside the PC's keyboard and mouse, and what the viewer does with
// it: the window's keys through the key table, the wheel, dropped files, a script's own lines.
#include <deque>

#include "app/key_table.h"
#include "app/up_choice.h"
#include "app/viewer.h"
#include "machine/backend_registry.h"
#include "machine/input_events.h"
#include "machine/keyboard.h"
#include "system/termination_signals.h"

namespace {

// Input for the scene, taken from the frontend and not applied yet.
std::deque<InputEvent> sceneInput;

// The action of a key event, or nullptr: repeats of a held key do nothing, so that holding a key
// does not flip full screen or save picture after picture.
const WindowKeyRow* KeyAction(const InputEvent& event) {
    if (event.kind != InputEvent::KeyDown || event.repeat) return nullptr;
    return FindWindowKey(event.key, event.modifiers);
}

// Does at once an action that concerns the window alone; false for one that concerns the scene.
bool DoneAtOnce(WindowAction action) {
    Backend* backend = ActiveBackend();
    switch (action) {
        case WindowAction::ShowHelp:
            if (backend != nullptr) backend->ShowHelpPage();
            return true;
        case WindowAction::FullScreen:
            if (backend != nullptr) backend->ToggleFullScreen();
            return true;
        case WindowAction::SaveShownPicture:
        case WindowAction::SaveFrame:
            if (backend != nullptr) backend->SaveNumberedPicture(action == WindowAction::SaveShownPicture);
            return true;
        case WindowAction::FirstView:
        case WindowAction::Fit:
        case WindowAction::TurnUp:
        case WindowAction::Reload:
        case WindowAction::Open:
            return false;
    }
    return false;
}

// True when a scene was built anew.
bool DoSceneAction(WindowAction action, const std::string& path) {
    switch (action) {
        case WindowAction::FirstView:
            SetFirstView();
            return false;
        case WindowAction::Fit:
            return ReadSceneAgain(true);
        case WindowAction::TurnUp:
            return TurnToNextUpAxis();
        case WindowAction::Reload:
            return ReadSceneAgain(false);
        case WindowAction::Open:
            return OpenScene(path);
        case WindowAction::ShowHelp:
        case WindowAction::FullScreen:
        case WindowAction::SaveShownPicture:
        case WindowAction::SaveFrame:
            break;
    }
    return false;
}

bool Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::KeyDown:
            if (const WindowKeyRow* row = KeyAction(event)) return DoSceneAction(row->action, "");
            return false;
        case InputEvent::WheelTurned:
            ViewDistance = WheelDistance(ViewDistance, event.notches);
            return false;
        case InputEvent::FileDropped:
        case InputEvent::ScriptOpen:
            return OpenScene(event.path);
        case InputEvent::ScriptReload:
            return ReadSceneAgain(false);
        case InputEvent::ScriptFit:
            return ReadSceneAgain(true);
        case InputEvent::ScriptReset:
            SetFirstView();
            return false;
        case InputEvent::ScriptView:
            ViewAzimuth = event.azimuth;
            ViewElevation = event.elevation;
            ViewDistance = event.distance;
            if (event.focalGiven) FocalLength = event.focal;
            return false;
    }
    return false;
}

}  // namespace

void TakeViewerInput() {
    TakeInput();
    for (InputEvent event; TakeInputEvent(event);) {
        const WindowKeyRow* row = KeyAction(event);
        if (event.kind == InputEvent::KeyDown && (row == nullptr || DoneAtOnce(row->action))) continue;
        // As many wait as the frontends' queue holds; more are dropped.
        if (sceneInput.size() < static_cast<size_t>(MaxWaitingInputEvents)) sceneInput.push_back(std::move(event));
    }
}

bool SceneInputWaiting() { return !sceneInput.empty(); }

bool ApplySceneInput() {
    bool built = false;
    // A scene read anew takes input while it loads: what comes meanwhile is applied in turn.
    while (!sceneInput.empty()) {
        const InputEvent event = std::move(sceneInput.front());
        sceneInput.pop_front();
        built = Apply(event) || built;
    }
    return built;
}

void ForgetSceneInput() {
    sceneInput.clear();
    ResetInputEvents();
}

bool ImportStopWanted() {
    TakeViewerInput();
    // Escape stops the import as a close request does, and ends the viewer as Escape does.
    if (EscapeWaiting()) RequestClose();
    return CloseRequested();
}
