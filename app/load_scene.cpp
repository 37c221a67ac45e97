// Building the chosen scene: the box scene or the file, the fallback to the boxes, and what is said.
#include <string>

#include "app/up_choice.h"
#include "app/viewer.h"
#include "mesh/box_scene.h"
#include "mesh/store.h"
#include "meshio/load_mesh.h"
#include "machine/backend_registry.h"
#include "machine/console.h"
#include "machine/program_exit.h"
#include "system/termination_signals.h"

namespace {

void Say(const std::string& text) { ConsoleWriteError(ProgramName + ": " + MeshFileName + ": " + text); }

std::string Plural(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void ReportDrops(const MeshLoad& load) {
    if (load.droppedVertices > 0 || load.droppedFaces > 0)
        Say(Plural(load.droppedVertices, "vertex", "vertices") + " and " + Plural(load.droppedFaces, "face", "faces") +
            " did not fit in the tables (" + std::to_string(TableCapacity) + " each) and were dropped");
    if (load.outsideFaces > 0)
        Say(Plural(load.outsideFaces, "face", "faces") + " named vertices outside " +
            (load.imported ? "their mesh" : "their object") + " and were dropped");
}

void ReportNoMesh(const MeshLoad& load) {
    Say(load.note.empty() ? "no mesh found" : "no mesh found (" + load.note + ")");
}

// The box scene in place of the file that could not be shown.
void FallBackToBoxes() {
    ConsoleWriteLine("Cannot read the file");
    ConsoleDelay(500);
    ClearMesh();
    BuildBoxScene();
    UseBoxScene = 1;
    SceneExitCode = 3;
    NameTheScene();
}

}  // namespace

std::string SceneTitle() {
    std::string scene = "box scene";
    if (UseBoxScene != 1) {
        const size_t slash = MeshFileName.find_last_of('/');
        scene = slash == std::string::npos ? MeshFileName : MeshFileName.substr(slash + 1);
    }
    return ProgramName + " \xE2\x80\x94 " + scene;
}

bool BuildChosenScene() {
    FitHintWanted = false;
    if (UseBoxScene == 1) {
        NoteShownFile(MeshLoad{});
        BuildBoxScene();
        return false;
    }
    // A window answers while the importer works: its close button and Escape stop the import.
    const Backend* backend = ActiveBackend();
    const bool answers = backend != nullptr && backend->TakesInputWhileBusy();
    // An imported file's up axis: F4's, --up, or the one remembered for it (app/up_choice.h).
    ImportSettings settings = SceneImport;
    settings.chooseUp = ChooseUpAxis;
    const MeshLoad load = LoadMeshFile(MeshFileName, settings, 0, answers ? ImportStopWanted : nullptr);
    NoteShownFile(load);
    for (const std::string& file : load.refused) Say(file + ": not read (outside the model's folder)");
    ReportDrops(load);
    switch (load.outcome) {
        case MeshLoad::Stopped:
            // Stopped by a close request: the viewer ends as for Escape, having shown nothing.
            return false;
        case MeshLoad::NoProcess:
            // The importer never runs in the viewer's own process.
            Say("cannot import it: " + load.reason);
            ExitProgram(1);
        case MeshLoad::Failed:
            // An import that failed as a termination request came has not shown what the file holds.
            if (CloseRequested()) return false;
            Say("cannot import it: " + load.reason);
            FallBackToBoxes();
            return false;
        case MeshLoad::NotAMesh:
            Say(load.reason);
            FallBackToBoxes();
            return false;
        case MeshLoad::InputOutputError:
            ConsoleWriteError(ProgramName + ": input/output error: " + load.reason);
            ExitProgram(1);
        case MeshLoad::NothingRead:
            // A reading cut short by a termination request has not shown what the file holds.
            if (CloseRequested()) return false;
            if (load.holds.empty())
                ReportNoMesh(load);
            else
                Say(load.holds);
            // The ASCII reader's empty scene stays as it always was; an imported file gets the boxes.
            if (load.imported) FallBackToBoxes();
            return false;
        case MeshLoad::Read:
            break;
    }
    FitHintWanted = !load.fitted;
    return load.fitted;
}
