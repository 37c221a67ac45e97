// The shapes of the shipped sample meshes, every face wound counter-clockwise seen from outside.
#pragma once

#include <cmath>
#include <map>
#include <utility>

#include "tools/asc_writer.h"

// A torus around the z axis: ring radius R, tube radius r, `around` segments of the ring and
// `tube` segments of the tube.
inline AscMesh Torus(double R, double r, int around, int tube, AscPoint centre = {0, 0, 0}) {
    const double pi = std::acos(-1.0);
    AscMesh mesh;
    for (int i = 0; i < around; ++i) {
        const double u = 2 * pi * i / around;
        for (int j = 0; j < tube; ++j) {
            const double v = 2 * pi * j / tube;
            const double d = R + r * std::cos(v);
            mesh.vertices.push_back(
                {centre.x + d * std::cos(u), centre.y + d * std::sin(u), centre.z + r * std::sin(v)});
        }
    }
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            const int a = i * tube + j, b = ((i + 1) % around) * tube + j;
            const int c = ((i + 1) % around) * tube + (j + 1) % tube, d = i * tube + (j + 1) % tube;
            mesh.faces.push_back({a, b, c});
            mesh.faces.push_back({a, c, d});
        }
    }
    return mesh;
}

// A sphere made by splitting every face of an icosahedron `levels` times.
inline AscMesh Icosphere(double radius, int levels) {
    const double t = (1 + std::sqrt(5.0)) / 2;
    AscMesh mesh;
    auto add = [&mesh](double x, double y, double z) {
        const double n = std::sqrt(x * x + y * y + z * z);
        mesh.vertices.push_back({x / n, y / n, z / n});
        return static_cast<int>(mesh.vertices.size()) - 1;
    };
    const double corners[12][3] = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (const auto& c : corners) add(c[0], c[1], c[2]);
    mesh.faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                  {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                  {3, 8, 9},   {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < levels; ++level) {
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int p, int q) {
            const std::pair<int, int> key(std::min(p, q), std::max(p, q));
            const auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            const AscPoint& a = mesh.vertices[p];
            const AscPoint& b = mesh.vertices[q];
            const int m = add(a.x + b.x, a.y + b.y, a.z + b.z);
            middles[key] = m;
            return m;
        };
        std::vector<AscTriangle> finer;
        for (const AscTriangle& f : mesh.faces) {
            const int ab = middle(f.a, f.b), bc = middle(f.b, f.c), ca = middle(f.c, f.a);
            finer.push_back({f.a, ab, ca});
            finer.push_back({f.b, bc, ab});
            finer.push_back({f.c, ca, bc});
            finer.push_back({ab, bc, ca});
        }
        mesh.faces = finer;
    }
    for (AscPoint& v : mesh.vertices) v = {v.x * radius, v.y * radius, v.z * radius};
    return mesh;
}

// An axis-aligned box from corner lo to corner hi.
inline AscMesh Box(AscPoint lo, AscPoint hi) {
    AscMesh mesh;
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    // Each side as two triangles, corners counter-clockwise seen from outside.
    const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& s : sides) {
        mesh.faces.push_back({s[0], s[1], s[2]});
        mesh.faces.push_back({s[0], s[2], s[3]});
    }
    return mesh;
}

// A pyramid with a square base of half-width w at height z0 and its apex at z0 + h.
inline AscMesh Pyramid(AscPoint base, double w, double h) {
    AscMesh mesh;
    mesh.vertices = {{base.x - w, base.y - w, base.z}, {base.x + w, base.y - w, base.z},
                     {base.x + w, base.y + w, base.z}, {base.x - w, base.y + w, base.z},
                     {base.x, base.y, base.z + h}};
    mesh.faces = {{0, 2, 1}, {0, 3, 2}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    return mesh;
}

// A flat square grid of n x n cells, side 2w, centred on (0, 0) at height z, facing up.
inline AscMesh Ground(double w, int n, double z) {
    AscMesh mesh;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) mesh.vertices.push_back({-w + 2 * w * j / n, -w + 2 * w * i / n, z});
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int a = i * (n + 1) + j, b = a + 1, c = a + n + 2, d = a + n + 1;
            mesh.faces.push_back({a, b, c});
            mesh.faces.push_back({a, c, d});
        }
    }
    return mesh;
}

// Turns a mesh modelled with z up so that it stands upright in the viewer's first view, whose eye
// looks from +x along the ground and draws +z downwards: half a turn about x, then the top tilted
// towards the eye by `tilt` degrees. Rotations only, so the winding of the faces is kept.
inline AscMesh Upright(AscMesh mesh, double tilt) {
    const double t = tilt * std::acos(-1.0) / 180;
    for (AscPoint& v : mesh.vertices) {
        const double x = v.x, y = -v.y, z = -v.z;  // half a turn about the x axis
        v = {x * std::cos(t) - z * std::sin(t), y, x * std::sin(t) + z * std::cos(t)};
    }
    return mesh;
}

// Rounds every coordinate to a multiple of 1/64, so that six decimals write it exactly and every
// reader gets the same single from the text as from the binary formats.
inline AscMesh OnGrid(AscMesh mesh) {
    for (AscPoint& v : mesh.vertices)
        v = {std::round(v.x * 64) / 64, std::round(v.y * 64) / 64, std::round(v.z * 64) / 64};
    return mesh;
}

// The shipped torus, upright, with its coordinates on the grid that every format writes exactly.
inline AscMesh SampleTorusOnGrid() { return OnGrid(Upright(Torus(190, 65, 32, 16), 50)); }

// A finer torus of the same size, upright: `around` segments of the ring, `tube` of the tube, two
// triangles per cell.
inline AscMesh FineTorus(int around, int tube) { return Upright(Torus(190, 65, around, tube), 50); }
