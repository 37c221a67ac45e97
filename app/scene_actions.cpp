// What can be done to the scene beside mouse and keys: a file shown in place of it (a drop, a
// script's open), the file read again (F5, --watch, reload), the scene fitted (F3, fit).
#include <string>

#include "app/kept_scene.h"
#include "app/viewer.h"
#include "mesh/store.h"
#include "meshio/load_mesh.h"
#include "machine/backend_registry.h"
#include "machine/console.h"
#include "system/file_watch.h"
#include "system/files.h"
#include "system/termination_signals.h"

bool WatchSceneFile = false;
std::string SceneFileAsked;

namespace {

std::string watchedPath;  // the file the watch is on, empty when none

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

// The watch follows the file named last, also while it cannot be read (an editor may have emptied it in
// mid-save) or the box scene stands in its place; the box scene chosen has none.
void WatchShownFile() {
    if (!WatchSceneFile) return;
    std::string why;
    std::string path = OpenableName(SceneFileAsked, why);
    if (path.empty()) path = SceneFileAsked;
    if (path == watchedPath) return;
    StopWatchingFile();
    watchedPath.clear();
    if (path.empty()) return;
    std::string reason;
    if (WatchFile(path, reason))
        watchedPath = path;
    else
        Tell(path + ": cannot watch it for changes: " + reason);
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

// Reads `name` in place of the scene on screen; when nothing of it can be shown, the scene before is put
// back (at its first view for a new file, as it was for the same file read again). False when the
// scene on screen was not replaced.
bool ReadInPlace(const std::string& name, bool sameFile) {
    const KeptScene kept = KeepScene();
    const std::string keptAsked = SceneFileAsked;
    UseBoxScene = 0;
    MeshFileName = name;
    if (!sameFile) SceneFileAsked = name;
    Rebuild();
    // An import stopped by a close request (Escape, the close button, a signal): the viewer ends.
    if (!NothingShown() || CloseRequested()) return true;
    const std::string before = kept.useBoxScene == 1 ? std::string("the box scene") : kept.fileName;
    RestoreScene(kept);
    if (sameFile) {
        // The file stays the one asked for: F5 and the watch try it again.
        Tell(name + ": nothing to show; still showing " + before + " as it was");
        return false;
    }
    Tell(name + ": nothing to show; back to " + before);
    SceneFileAsked = keptAsked;
    SetFirstView();
    WatchShownFile();
    return true;
}

}  // namespace

bool OpenScene(const std::string& given) {
    std::string why;
    const std::string name = OpenableName(given, why);
    if (name.empty()) {
        Tell(given + ": cannot open it: " + why + "; still showing " + SceneName());
        return false;
    }
    Tell("opening " + name);
    return ReadInPlace(name, false);
}

void StartWatchingScene() { WatchShownFile(); }

bool ReadSceneAgain(bool fitted) {
    if (fitted) SceneImport.fit = FitChoice::Fit;
    if (SceneFileAsked.empty()) {
        // The box scene chosen has no file; it is built again (there is nothing to fit).
        Rebuild();
        return true;
    }
    std::string why;
    const std::string name = OpenableName(SceneFileAsked, why);
    if (name.empty()) {
        Tell(SceneFileAsked + ": cannot read it again: " + why + "; still showing " + SceneName());
        return false;
    }
    Tell(std::string(fitted ? "fitting " : "reading again ") + name);
    return ReadInPlace(name, true);
}
