// Up axes by name, and their quarter-turn rotations.
#include "mesh/up_axis.h"

#include <utility>

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Where each of the engine's axes takes its coordinate from: the file's axis (0, 1, 2) and sign.
struct Turn {
    int from[3];
    float sign[3];
};

// Up (the axis named) goes to -z, which the first view draws upward; the file's front goes to +x,
// toward the eye: +Z for a y-up file, -Y for a z-up one (as 3D Studio's front view sees it).
Turn TurnOf(UpAxis up) {
    switch (up) {
        case UpAxis::PlusX: return {{2, 1, 0}, {1, 1, -1}};
        case UpAxis::MinusX: return {{2, 1, 0}, {1, -1, 1}};
        case UpAxis::PlusY: return {{2, 0, 1}, {1, -1, -1}};
        case UpAxis::MinusY: return {{2, 0, 1}, {1, 1, 1}};
        case UpAxis::PlusZ: return {{1, 0, 2}, {-1, -1, -1}};
        case UpAxis::File:
        case UpAxis::MinusZ: break;
    }
    return {{0, 1, 2}, {1, 1, 1}};
}

}  // namespace

bool UpAxisFromName(const std::string& name, UpAxis& up) {
    static const struct {
        const char* name;
        UpAxis up;
    } names[] = {{"+x", UpAxis::PlusX}, {"-x", UpAxis::MinusX}, {"+y", UpAxis::PlusY},
                 {"-y", UpAxis::MinusY}, {"+z", UpAxis::PlusZ}, {"-z", UpAxis::MinusZ}};
    const std::string lower = Lower(name);
    for (const auto& n : names)
        if (lower == n.name) {
            up = n.up;
            return true;
        }
    return false;
}

void TurnUp(UpAxis up, float* points, size_t count) {
    if (up == UpAxis::File || up == UpAxis::MinusZ) return;
    const Turn turn = TurnOf(up);
    for (size_t i = 0; i < count; ++i) {
        float* p = points + 3 * i;
        const float old[3] = {p[0], p[1], p[2]};
        for (int k = 0; k < 3; ++k) p[k] = turn.sign[k] * old[turn.from[k]];
    }
}

void StandForTheView(UpAxis up, ImportedMesh& mesh) {
    TurnUp(up, mesh.positions.data(), mesh.VertexTotal());
    for (size_t v = 0; v < mesh.VertexTotal(); ++v) mesh.positions[3 * v + 1] = 0.0f - mesh.positions[3 * v + 1];  // no -0
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
}
