// The help page F1 shows in the window (its window keys from the key table), and the scene's name
// in the title and in the help.
#include <algorithm>
#include <string>
#include <vector>

#include "app/key_table.h"
#include "app/viewer.h"
#include "machine/backend_registry.h"
#include "variants/variant.h"

std::vector<std::string> WindowHelpLines() {
    std::vector<std::string> lines = {
        ProgramName + " - F1 or any key closes this page",
        "",
        "Mouse, held down:",
        "  left button           turn the object",
        "  right button          move the light",
        "  left and right        distance (column), focal (row)",
        "  middle button         move the centre to the pointer",
        "  wheel                 distance",
        "Keys:",
        "  Up Down, Home End     elevation -1 +1, -10 +10",
        "  Left Right, Del PgDn  azimuth +1 -1, +10 -10",
        "  + -  / *              distance, focal length",
    };
    // The program's own keys (velaro-stereo's eye step), in the same columns.
    const VariantDescription& variant = ThisVariant();
    for (int i = 0; i < variant.controlCount; ++i) {
        std::string keys = std::string("  ") + variant.controls[i].keys;
        keys.resize(std::max<size_t>(keys.size() + 1, 24), ' ');
        lines.push_back(keys + variant.controls[i].effect);
    }
    lines.push_back("  1 7  2 8  3 9         move the object along x, y, z");
    lines.push_back("  Escape                quit");
    lines.push_back("Window keys:");
    for (const std::string& line : WindowKeyPageLines()) lines.push_back(line);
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
    if (backend == nullptr) return;
    backend->SetTitle(SceneTitle());
    backend->SetHelp(WindowHelpLines());
}
