// The glasses choice and its names on the command line (the two-eye programs).
#include "variants/two_eye/glasses.h"

Glasses ChosenGlasses = Glasses::RedGreen;

namespace {

struct GlassesName {
    const char* name;
    Glasses glasses;
};

constexpr GlassesName Names[] = {
    {"red-green", Glasses::RedGreen},
    {"red-cyan", Glasses::RedCyan},
    {"red-blue", Glasses::RedBlue},
};

}  // namespace

bool GlassesFromName(const std::string& name, Glasses& glasses) {
    for (const GlassesName& n : Names) {
        if (name == n.name) {
            glasses = n.glasses;
            return true;
        }
    }
    return false;
}
