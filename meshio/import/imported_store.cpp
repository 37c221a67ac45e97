// Imported meshes into the store, with their console lines.
#include "meshio/import/imported_store.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mesh/store.h"
#include "meshio/ascii/decimal.h"
#include "meshio/ascii/load_console.h"
#include "mesh/nearby_clusters.h"
#include "mesh/share_room.h"
#include "meshio/import/simplify.h"
#include "machine/console.h"

namespace {

size_t Room(int used, int kept) { return static_cast<size_t>(std::max(0, TableCapacity - used - kept)); }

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

namespace {

// The vertices each mesh needs for its share of faces, at its own vertices per face (loose triangles
// need three a face, a closed surface about half of one), shared out as the faces are; the room no
// need takes goes to the meshes in proportion to the vertices they have beyond it.
std::vector<size_t> ShareVertices(const std::vector<size_t>& faces, const std::vector<size_t>& vertices,
                                  const std::vector<size_t>& faceShare, size_t vertexRoom) {
    std::vector<size_t> need(faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        need[i] = faces[i] == 0 ? 0
                                : std::min(vertices[i], static_cast<size_t>(std::ceil(
                                                            static_cast<long double>(faceShare[i]) * vertices[i] / faces[i])) + 2);
    std::vector<size_t> share = ShareRoom(need, vertexRoom, FewVertices);
    size_t given = 0;
    std::vector<size_t> beyond(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        given += share[i];
        beyond[i] = vertices[i] - share[i];
    }
    const std::vector<size_t> more = ShareRoom(beyond, vertexRoom - std::min(vertexRoom, given), 0);
    for (size_t i = 0; i < faces.size(); ++i) share[i] += more[i];
    return share;
}

// Room the simplified meshes left unused goes to those that used (nearly) all of theirs, in
// proportion to what they still lack: each is simplified again from its whole form (originals),
// and the larger result kept. Nothing is done when either kind of room is nearly all used.
void GiveBackRoom(std::vector<ImportedMesh>& meshes, const std::vector<ImportedMesh>& originals,
                  const std::vector<size_t>& faceShare, const std::vector<size_t>& vertexShare, size_t faceRoom,
                  size_t vertexRoom) {
    size_t usedFaces = 0, usedVertices = 0;
    for (const ImportedMesh& mesh : meshes) {
        usedFaces += mesh.FaceTotal();
        usedVertices += mesh.VertexTotal();
    }
    const size_t freeFaces = faceRoom - std::min(faceRoom, usedFaces);
    const size_t freeVertices = vertexRoom - std::min(vertexRoom, usedVertices);
    if (50 * freeFaces < faceRoom || 50 * freeVertices < vertexRoom) return;
    std::vector<size_t> hungry, lackFaces(meshes.size(), 0), lackVertices(meshes.size(), 0);
    for (size_t i = 0; i < meshes.size(); ++i) {
        const ImportedMesh& mesh = meshes[i];
        if (mesh.simplifiedFrom == 0 ||
            (20 * mesh.FaceTotal() < 19 * faceShare[i] && 20 * mesh.VertexTotal() < 19 * vertexShare[i]))
            continue;
        hungry.push_back(i);
        lackFaces[i] = originals[i].FaceTotal() - mesh.FaceTotal();
        lackVertices[i] = originals[i].VertexTotal() - mesh.VertexTotal();
    }
    if (hungry.empty()) return;
    const std::vector<size_t> moreFaces = ShareRoom(lackFaces, freeFaces, 0);
    const std::vector<size_t> moreVertices = ShareRoom(lackVertices, freeVertices, 0);
    for (size_t i : hungry) {
        ImportedMesh again = originals[i];
        const bool simplified =
            SimplifyToFit(again, meshes[i].FaceTotal() + moreFaces[i], meshes[i].VertexTotal() + moreVertices[i]);
        if (again.FaceTotal() <= meshes[i].FaceTotal()) continue;
        again.simplifiedFrom = simplified ? originals[i].FaceTotal() : 0;
        meshes[i] = std::move(again);
    }
}

}  // namespace

void SimplifyToRoom(std::vector<ImportedMesh>& meshes, size_t faceRoom, size_t vertexRoom) {
    meshes.erase(std::remove_if(meshes.begin(), meshes.end(), [](const ImportedMesh& m) { return m.FaceTotal() == 0; }),
                 meshes.end());
    size_t allFaces = 0, allVertices = 0;
    for (const ImportedMesh& mesh : meshes) {
        allFaces += mesh.FaceTotal();
        allVertices += mesh.VertexTotal();
    }
    if (allFaces <= faceRoom && allVertices <= vertexRoom) return;
    // More parts than the room gives a box's faces each: nearby ones are merged into clusters, which
    // get a box's faces each at least and share the other half of the room.
    if (meshes.size() * FewFaces > faceRoom || meshes.size() * FewVertices > vertexRoom)
        MergeNearbyParts(meshes, std::min(faceRoom / FewFaces, vertexRoom / FewVertices) / 2);
    std::vector<size_t> faces, vertices;
    for (const ImportedMesh& mesh : meshes) {
        faces.push_back(mesh.FaceTotal());
        vertices.push_back(mesh.VertexTotal());
    }
    const std::vector<size_t> faceShare = ShareRoom(faces, faceRoom, FewFaces);
    const std::vector<size_t> vertexShare = ShareVertices(faces, vertices, faceShare, vertexRoom);
    // With other meshes beside it, a mesh to simplify keeps its whole form for a second try with
    // the room they leave (a lone mesh has no one to get room from: no copy of it is made).
    std::vector<ImportedMesh> originals(meshes.size() > 1 ? meshes.size() : 0);
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (faceShare[i] >= faces[i] && vertexShare[i] >= vertices[i]) continue;
        if (!originals.empty()) originals[i] = meshes[i];
        if (SimplifyToFit(meshes[i], faceShare[i], vertexShare[i])) meshes[i].simplifiedFrom = faces[i];
    }
    if (!originals.empty()) GiveBackRoom(meshes, originals, faceShare, vertexShare, faceRoom, vertexRoom);
}

size_t AppendImportedMeshes(const std::vector<ImportedMesh>& meshes, long double scale, uint8_t colour) {
    size_t appended = 0, parts = 0, clusters = 0;
    for (const ImportedMesh& mesh : meshes) {
        parts += mesh.joinedFrom;
        clusters += mesh.joinedFrom != 0;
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
    if (clusters > 0)
        ConsoleWriteLine(std::to_string(parts) + " parts merged into " + std::to_string(clusters) +
                         (clusters == 1 ? " cluster" : " clusters"));
    EndObjects();
    return appended;
}

size_t StoreImportedMeshes(std::vector<ImportedMesh>& meshes, long double scale, uint8_t colour) {
    SimplifyToRoom(meshes, FaceRoom(), VertexRoom());
    return AppendImportedMeshes(meshes, scale, colour);
}

long double ScaleToRadius(const std::vector<ImportedMesh>& meshes, long double radius) {
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const ImportedMesh& mesh : meshes) mesh.Widen(lo, hi);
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
