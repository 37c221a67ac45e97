// A mesh as an importer hands it over, welded: positions and triangles, before it enters the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ImportedMesh {
    std::string name;                // shown on the object line
    std::vector<float> positions;    // x, y, z of each vertex
    std::vector<uint32_t> indices;   // three per triangle, 0-based into positions, as wound in the file
    size_t simplifiedFrom = 0;       // the triangles it had before it was simplified; 0: not simplified
    size_t joinedFrom = 0;           // the parts of the file its cluster holds; 0: not merged into clusters

    size_t VertexTotal() const { return positions.size() / 3; }
    // Widens the box from lo to hi to take in every position.
    void Widen(float lo[3], float hi[3]) const {
        for (size_t i = 0; i < positions.size(); ++i) {
            lo[i % 3] = positions[i] < lo[i % 3] ? positions[i] : lo[i % 3];
            hi[i % 3] = positions[i] > hi[i % 3] ? positions[i] : hi[i % 3];
        }
    }
    size_t FaceTotal() const { return indices.size() / 3; }
};
