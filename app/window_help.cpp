// The help page F1 shows in the window (its controls from help_controls.cpp), and the scene's name
// in the title and in the help.
#include <string>
#include <vector>

#include "app/help_controls.h"
#include "app/viewer.h"
#include "machine/backend_registry.h"

std::vector<std::string> WindowHelpLines() {
    std::vector<std::string> lines = {
        ProgramName + " - F1 or any key closes this page",
        "",
    };
    for (const std::string& line : ControlHelpLines()) lines.push_back(line);
    const std::vector<std::string> rest = {
        "",
        "The line sticking out of the object is the light",
        "marker: it points from the centre towards the light",
        "(the right button moves them).",
        "",
        "File: " + (UseBoxScene == 1 ? std::string("none (the box scene)") : MeshFileName),
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

void NameTheScene() {
    Backend* backend = ActiveBackend();
    // Without a backend there is no window to name, and the call does nothing.
    if (backend == nullptr) return;
    backend->SetTitle(SceneTitle());
    backend->SetHelp(WindowHelpLines());
}
