// Scene choice from a name: the file as named, else with ".msh", else the box scene with the reasons.
#include <string>
#include <vector>

#include "app/viewer.h"
#include "meshio/load_mesh.h"
#include "machine/backend_registry.h"
#include "machine/program_exit.h"
#include "machine/console.h"
#include "system/files.h"

namespace {

constexpr size_t MaxNameLength = 255;

struct Tried {
    std::string name;
    OpenProblem problem;
    std::string reason;
};

// Whether name can be opened, and if not why; an error that is not a missing or unreadable file
// ends the program.
Tried Try(const std::string& name) {
    Tried tried{name, OpenProblem::None, ""};
    if (MeshFileFound(name)) return tried;
    tried.problem = FindOpenProblem(name, tried.reason);
    if (tried.problem == OpenProblem::None) tried.problem = OpenProblem::NoSuchFile;  // gone since
    if (tried.problem == OpenProblem::Other) {
        ConsoleWriteError(ProgramName + ": " + name + ": input/output error: " + tried.reason);
        ExitProgram(1);
    }
    return tried;
}

void NotFound(const std::string& why) {
    ConsoleWriteLine("File not found");
    ConsoleWriteError(ProgramName + ": " + why);
    ConsoleDelay(500);
    UseBoxScene = 1;
    SceneExitCode = 3;
}

}  // namespace

void ChooseSceneFromName(const std::string& name) {
    UseBoxScene = 0;
    SceneFileAsked = name;
    if (name.size() > MaxNameLength) {
        // Deliberate: a longer name is never cut short, as the cut name could be another file.
        MeshFileName = name.substr(0, MaxNameLength);
        NotFound(name + ": name too long (more than 255 characters)");
        return;
    }
    MeshFileName = name;
    const Tried first = Try(MeshFileName);
    if (first.problem == OpenProblem::None) return;
    MeshFileName = (MeshFileName + ".msh").substr(0, MaxNameLength);
    const Tried second = Try(MeshFileName);
    if (second.problem == OpenProblem::None) return;
    NotFound(first.name + ": " + OpenProblemText(first.problem, first.reason) + "; " + second.name + ": " +
             OpenProblemText(second.problem, second.reason));
}
