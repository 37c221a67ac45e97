// The controls of the help page, from the engine's keys, the program's own and the key table.
#include "app/help_controls.h"

#include <algorithm>

#include "app/key_table.h"
#include "variants/variant.h"

std::vector<std::string> ControlHelpLines() {
    std::vector<std::string> lines = {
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
    return lines;
}
