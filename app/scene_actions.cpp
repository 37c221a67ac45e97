// What can be done to the scene beside mouse and keys: a file shown in place of it (a drop, a
// script's open), the file read again (F5, --watch, reload), the scene fitted (F3, fit).
#include <string>

#include "app/viewer.h"
#include "mesh/store.h"
#include "meshio/load_mesh.h"
#include "machine/backend_registry.h"
#include "machine/console.h"
#include "system/file_watch.h"
#include "system/files.h"
#include "system/termination_signals.h"

bool WatchSceneFile = false;

namespace {

void Tell(const std::string& text) { ConsoleWriteError(ProgramName + ": " + text); }

// The name a file given as `name` is shown under (the name, else with ".msh", as the command line
// tries them); empty, with the reason, when neither can be opened. Nothing is said.
std::string OpenableName(const std::string& name, std::string& why) {
    if (name.size() > 255) {
        why = "name too long (more than 255 characters)";
        return "";
    }
    if (MeshFileFound(name)) return name;
    if (name.size() + 4 <= 255 && MeshFileFound(name + ".msh")) return name + ".msh";
    std::string reason;
    OpenProblem problem = FindOpenProblem(name, reason);
    if (problem == OpenProblem::None) problem = OpenProblem::NoSuchFile;  // gone since
    why = OpenProblemText(problem, reason);
    return "";
}

std::string SceneName() { return UseBoxScene == 1 ? std::string("the box scene") : MeshFileName; }

// The watch follows the file shown; the box scene has none.
void WatchShownFile() {
    if (!WatchSceneFile) return;
    StopWatchingFile();
    if (UseBoxScene == 1) return;
    std::string reason;
    if (!WatchFile(MeshFileName, reason)) Tell(MeshFileName + ": cannot watch it for changes: " + reason);
}

// Builds the scene named by UseBoxScene and MeshFileName anew, as the start-up does.
void Rebuild() {
    SceneExitCode = 0;
    NameTheScene();
    PrepareScene();
    WatchShownFile();
}

// A scene that shows nothing of the file: the box scene in its place, or an empty store.
bool NothingShown() { return UseBoxScene == 1 || VertexCount == 0; }

}  // namespace

bool OpenScene(const std::string& given) {
    std::string why;
    const std::string name = OpenableName(given, why);
    if (name.empty()) {
        Tell(given + ": cannot open it: " + why + "; still showing " + SceneName());
        return false;
    }
    const std::string keptName = MeshFileName;
    const int16_t keptBox = UseBoxScene;
    UseBoxScene = 0;
    MeshFileName = name;
    Tell("opening " + name);
    Rebuild();
    // An import stopped by a close request (Escape, the close button, a signal): the viewer ends.
    if (!NothingShown() || CloseRequested()) return true;
    // Nothing of the file can be shown (no mesh in it, not importable): the scene before comes back.
    Tell(name + ": nothing to show; back to " + (keptBox == 1 ? std::string("the box scene") : keptName));
    MeshFileName = keptName;
    UseBoxScene = keptBox;
    Rebuild();
    return true;
}

void StartWatchingScene() { WatchShownFile(); }

bool ReadSceneAgain(bool fitted) {
    if (fitted) SceneImport.fit = FitChoice::Fit;
    if (UseBoxScene == 1) {
        // The box scene has no file; it is built again (there is nothing to fit).
        Rebuild();
        return true;
    }
    std::string why;
    if (OpenableName(MeshFileName, why).empty()) {
        Tell(MeshFileName + ": cannot read it again: " + why + "; still showing it as it was");
        return false;
    }
    Tell(std::string(fitted ? "fitting " : "reading again ") + MeshFileName);
    Rebuild();
    return true;
}
