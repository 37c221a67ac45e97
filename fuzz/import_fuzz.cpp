// libFuzzer target: what the viewer does between the importer and the store. Any bytes become
// meshes (raw single coordinates, NaNs and infinities included, and corners that may name vertices
// that do not exist, or a generated grid bent by the bytes, large enough to need simplification),
// which are welded (from their vertices, and from their corners' coordinates as a binary STL holds
// them: the two must agree), shared out and simplified to the tables' room, packed and unpacked as
// between the import process and the viewer, appended to the store, centred and fitted. As the
// importer does, an input whose triangles use a coordinate that is not finite or lies beyond
// LargestCoordinate is refused once welded: the viewer never stores such a file. Any broken
// invariant aborts, and the sanitizers watch the rest.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mesh/fit.h"
#include "mesh/geometry.h"
#include "mesh/store.h"
#include "meshio/import/imported_store.h"
#include "meshio/import/mesh_wire.h"
#include "mesh/sound_coordinates.h"
#include "mesh/weld.h"
#include "machine/console.h"
#include "frontends/script/headless_session.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
}

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t Take(int n) {
        uint32_t v = 0;
        for (int k = 0; k < n; ++k) v = (v << 8) | (at_ < size_ ? data_[at_++] : 0);
        return v;
    }
    float TakeFloat() {
        const uint32_t bits = Take(4);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool Empty() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Raw: a vertex count, the coordinates, then corners as 16-bit numbers (some past the vertices).
void RawMesh(Bytes& in, std::vector<float>& positions, std::vector<uint32_t>& indices) {
    const size_t vertices = in.Take(2) % 4096;
    for (size_t i = 0; i < 3 * vertices && !in.Empty(); ++i) positions.push_back(in.TakeFloat());
    while (positions.size() % 3 != 0) positions.push_back(0);
    const size_t corners = in.Take(2) * 3;
    for (size_t i = 0; i < corners && !in.Empty(); ++i) indices.push_back(in.Take(2) % (positions.size() / 3 + 3));
    indices.resize(indices.size() / 3 * 3);
}

// Generated: a grid of up to 128 x 128 cells, two triangles each, as separate triangles (as STL
// stores them), its heights taken from the bytes.
void GridMesh(Bytes& in, std::vector<float>& positions, std::vector<uint32_t>& indices) {
    const int w = 1 + static_cast<int>(in.Take(1) % 128), h = 1 + static_cast<int>(in.Take(1) % 128);
    const float step = in.TakeFloat();
    std::vector<float> height((w + 1) * (h + 1));
    for (float& z : height) z = static_cast<float>(in.Take(1)) * (std::isfinite(step) ? step : 1.0f);
    auto corner = [&](int x, int y) {
        positions.insert(positions.end(), {static_cast<float>(x), static_cast<float>(y), height[y * (w + 1) + x]});
        indices.push_back(static_cast<uint32_t>(indices.size()));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            corner(x, y), corner(x + 1, y), corner(x + 1, y + 1);
            corner(x, y), corner(x + 1, y + 1), corner(x, y + 1);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The store as start-up leaves it, and the console over a headless graphics screen, once.
    static const bool setUp = [] {
        EngineDefaults();
        velaroINIT();
        StartHeadlessSession(true);
        return true;
    }();
    Check(setUp, "set up");
    Bytes in(data, size);
    const int meshCount = 1 + static_cast<int>(in.Take(1) % 3);
    const bool fit = (in.Take(1) & 1) != 0;
    std::vector<ImportedMesh> meshes(meshCount);
    size_t dropped = 0;
    bool sound = true;
    for (ImportedMesh& mesh : meshes) {
        std::vector<float> positions;
        std::vector<uint32_t> indices;
        if (in.Take(1) & 1)
            GridMesh(in, positions, indices);
        else
            RawMesh(in, positions, indices);
        const size_t triangles = indices.size() / 3;
        sound = sound && SoundCorners(positions.data(), positions.size() / 3, indices);
        // The same triangles as their corners' coordinates, as a binary STL holds them (those that
        // name a vertex past the positions left out, as welding drops them).
        std::vector<float> corners;
        for (size_t t = 0; t < triangles; ++t) {
            const uint32_t* c = &indices[3 * t];
            if (c[0] >= positions.size() / 3 || c[1] >= positions.size() / 3 || c[2] >= positions.size() / 3) continue;
            for (int k = 0; k < 3; ++k) corners.insert(corners.end(), &positions[3 * c[k]], &positions[3 * c[k]] + 3);
        }
        dropped += WeldTriangles(positions.data(), positions.size() / 3, indices, mesh);
        {
            CornerWelder welder(corners.size() / 9);
            welder.AddTriangles(reinterpret_cast<const unsigned char*>(corners.data()), corners.size() / 9,
                                9 * sizeof(float));
            ImportedMesh same;
            welder.Finish(same);
            Check(same.indices == mesh.indices, "welding corners numbers them as welding vertices does");
            Check(same.positions.size() == mesh.positions.size() &&
                      (same.positions.empty() || std::memcmp(same.positions.data(), mesh.positions.data(),
                                                             sizeof(float) * same.positions.size()) == 0),
                  "welding corners gives the same positions");
        }
        Check(mesh.FaceTotal() <= triangles, "welding adds no triangle");
        for (float c : mesh.positions) Check(std::isfinite(c), "welded coordinates are finite");
        for (uint32_t index : mesh.indices) Check(index < mesh.VertexTotal(), "welded corners name vertices");
        mesh.name = "MESH";
    }
    // The importer refuses the file here, with its reason; the store is not touched.
    if (!sound) return 0;
    ClearMesh();
    // Room taken by earlier objects: at most what leaves the marker's room free, as start-up does
    // (the marker is made after the scene, and a full store is not what the importer is handed).
    const int before = static_cast<int>(in.Take(2) % (TableCapacity - MarkerVertices + 1));
    for (int i = 0; i < before; ++i) AddVertex(1, 2, 3);
    SimplifyToRoom(meshes, FaceRoom(), VertexRoom());
    size_t faces = 0, vertices = 0;
    for (const ImportedMesh& mesh : meshes) {
        faces += mesh.FaceTotal();
        vertices += mesh.VertexTotal();
        for (uint32_t index : mesh.indices) Check(index < mesh.VertexTotal(), "simplified corners name vertices");
    }
    Check(faces <= FaceRoom() && vertices <= VertexRoom(), "the meshes fit in the room");

    std::vector<ImportedMesh> back;
    size_t dropBack = 0;
    Check(UnpackMeshes(PackMeshes(meshes, dropped), back, dropBack), "packed meshes unpack");
    Check(back.size() == meshes.size() && dropBack == dropped, "unpacked counts");
    for (size_t i = 0; i < back.size(); ++i)
        Check(back[i].indices == meshes[i].indices && back[i].FaceTotal() == meshes[i].FaceTotal(), "unpacked meshes");

    const long double scale = fit ? ScaleToRadius(back, BoxSceneRadius) : 0.1L;
    Check(std::isfinite(static_cast<double>(scale)) && scale > 0, "the scale is a positive number");
    AppendImportedMeshes(back, scale, 0);
    Check(VertexCount <= TableCapacity - MarkerVertices && FaceCount <= TableCapacity - MarkerFaces,
          "room kept for the marker");
    for (int f = 0; f < FaceCount; ++f) {
        const Face& face = FaceTable[f];
        for (int corner : {face.a, face.b, face.c})
            Check(corner > before && corner <= VertexCount, "every face names a vertex of its object");
    }
    float x = 0, y = 0, z = 0;
    GravityCenter(x, y, z);
    TranslateMesh(x, y, z);
    if (fit) {
        FitMesh(BoxSceneRadius);
        Check(FarthestVertexDistance() <= BoxSceneRadius * 1.0001L, "fitted within the radius");
    }
    return 0;
}
