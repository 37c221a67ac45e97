// Imported meshes into the store, with their console lines.
#include "meshio/import/imported_store.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mesh/store.h"
#include "meshio/ascii/decimal.h"
#include "meshio/ascii/load_console.h"
#include "meshio/import/share_room.h"
#include "meshio/import/simplify.h"
#include "platform/console.h"

namespace {

size_t Room(int used, int kept) { return static_cast<size_t>(std::max(0, MaxItems - used - kept)); }

float Scaled(float value, long double scale) {
    const long double scaled = static_cast<long double>(value) * scale;
    // Deliberate: a coordinate beyond the range of a single once scaled reads as 0, as a malformed
    // number does in the ASCII reader.
    return FitsSingle(scaled) ? static_cast<float>(scaled) : 0.0f;
}

void Append(const ImportedMesh& mesh, long double scale, uint8_t colour) {
    const float* p = mesh.positions.data();
    for (size_t v = 0; v < mesh.VertexTotal(); ++v)
        AddVertex(Scaled(p[3 * v], scale), Scaled(p[3 * v + 1], scale), Scaled(p[3 * v + 2], scale));
    const uint32_t* f = mesh.indices.data();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        AddFace(static_cast<uint16_t>(f[i] + 1), static_cast<uint16_t>(f[i + 1] + 1),
                static_cast<uint16_t>(f[i + 2] + 1), colour);
}

}  // namespace

size_t FaceRoom() { return Room(FaceCount, MarkerFaces); }
size_t VertexRoom() { return Room(VertexCount, MarkerVertices); }

void SimplifyToRoom(std::vector<ImportedMesh>& meshes, size_t faceRoom, size_t vertexRoom) {
    meshes.erase(std::remove_if(meshes.begin(), meshes.end(), [](const ImportedMesh& m) { return m.FaceTotal() == 0; }),
                 meshes.end());
    std::vector<size_t> faces, vertices;
    for (const ImportedMesh& mesh : meshes) {
        faces.push_back(mesh.FaceTotal());
        vertices.push_back(mesh.VertexTotal());
    }
    std::vector<size_t> faceShare = ShareRoom(faces, faceRoom);
    std::vector<size_t> vertexShare = ShareRoom(vertices, vertexRoom);
    // Shares too small for any mesh (thousands of small parts): the first parts whole, as many as
    // fit, rather than none at all.
    bool anyShows = false;
    for (size_t i = 0; i < meshes.size(); ++i) anyShows = anyShows || (faceShare[i] > 0 && vertexShare[i] >= 3);
    for (size_t i = 0, f = 0, v = 0; !anyShows && i < meshes.size(); ++i) {
        const bool fits = f + faces[i] <= faceRoom && v + vertices[i] <= vertexRoom;
        faceShare[i] = fits ? faces[i] : 0;
        vertexShare[i] = fits ? vertices[i] : 0;
        if (fits) f += faces[i], v += vertices[i];
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        const size_t before = meshes[i].FaceTotal();
        if (SimplifyToFit(meshes[i], faceShare[i], vertexShare[i])) meshes[i].simplifiedFrom = before;
    }
}

size_t AppendImportedMeshes(const std::vector<ImportedMesh>& meshes, long double scale, uint8_t colour) {
    size_t appended = 0;
    for (const ImportedMesh& mesh : meshes) {
        if (mesh.FaceTotal() == 0 && mesh.simplifiedFrom == 0) continue;
        // A mesh that does not fit whole is left out, so that no face can name a vertex not stored.
        if (mesh.VertexTotal() > Room(VertexCount, 0) || mesh.FaceTotal() > Room(FaceCount, 0)) continue;
        BeginObject();
        WriteObjectLine(mesh.name, ObjectBase);
        Append(mesh, scale, colour);
        if (mesh.simplifiedFrom != 0)
            ConsoleWriteLine(std::to_string(mesh.simplifiedFrom) + " faces simplified to " +
                             std::to_string(mesh.FaceTotal()));
        if (mesh.FaceTotal() > 0) ++appended;
    }
    EndObjects();
    return appended;
}

size_t StoreImportedMeshes(std::vector<ImportedMesh>& meshes, long double scale, uint8_t colour) {
    SimplifyToRoom(meshes, FaceRoom(), VertexRoom());
    return AppendImportedMeshes(meshes, scale, colour);
}

long double ScaleToRadius(const std::vector<ImportedMesh>& meshes, long double radius) {
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const ImportedMesh& mesh : meshes)
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            lo[i % 3] = std::min(lo[i % 3], mesh.positions[i]);
            hi[i % 3] = std::max(hi[i % 3], mesh.positions[i]);
        }
    if (!(lo[0] <= hi[0])) return 1;
    long double centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = (static_cast<long double>(lo[k]) + hi[k]) / 2;
    long double farthest = 0;
    for (const ImportedMesh& mesh : meshes)
        for (size_t v = 0; v < mesh.VertexTotal(); ++v) {
            long double d = 0;
            for (int k = 0; k < 3; ++k) {
                const long double c = mesh.positions[3 * v + k] - centre[k];
                d += c * c;
            }
            farthest = std::max(farthest, d);
        }
    farthest = std::sqrt(farthest);
    if (!(farthest > 0) || !std::isfinite(farthest)) return 1;
    return radius / farthest;
}
