// The help page F1 shows in the window, and the scene's name in the title and in the help.
#include <algorithm>
#include <string>
#include <vector>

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
    const std::vector<std::string> rest = {
        "  1 7  2 8  3 9         move the object along x, y, z",
        "  Escape                quit",
        "Window keys:",
        "  F1 this help          F2 back to the first view",
        "  F3 fit the object     F5 read the file again",
        "  F11 full screen       F12 save the picture as shown",
        "  Print Screen          save the frame, 320 x 200",
        "  Drop a file on the window to open it.",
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
