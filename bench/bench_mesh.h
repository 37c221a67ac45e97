// The benchmark scene: a flattened ellipsoid of n faces that covers most of the 320 x 200 frame in
// the first view (azimuth 1, elevation 6, distance 60, focal length 179), shaded as at start-up.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "display/surface.h"
#include "mesh/store.h"
#include "frontends/script/headless_session.h"
#include "variants/variant.h"

// Tables, engine defaults and a silent headless display, once per benchmark program.
inline void OpenBenchEngine() {
    static bool open = false;
    if (open) return;
    open = true;
    TableCapacity = MostItems;  // room for the largest scenes; the smaller ones run as they would in 3200
    velaroINIT();
    EngineDefaults();
    VariantDefaults();
    UseHeadlessBackend();
    OpenDisplay();
}

// rings x segments quads, two faces each: 400 = 10 x 20, 800 = 20 x 20, 1600 = 20 x 40, 3200 = 40 x 40,
// 20000 = 100 x 100, 65534 = 151 x 217 (with the light marker's face, tables of 65535 full).
inline void BuildBenchMesh(int faces) {
    OpenBenchEngine();
    EngineDefaults();
    VariantDefaults();
    ClearMesh();
    VariantClearMesh();
    const int rings = faces >= 65534 ? 151 : faces >= 20000 ? 100 : faces >= 3200 ? 40 : (faces >= 800 ? 20 : 10);
    const int segments = faces / (2 * rings);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i <= rings; ++i) {
        const double theta = pi * i / rings;
        for (int j = 0; j < segments; ++j) {
            const double phi = 2 * pi * j / segments;
            AddVertex(static_cast<float>(15 * std::sin(theta) * std::cos(phi)),
                      static_cast<float>(50 * std::sin(theta) * std::sin(phi)), static_cast<float>(30 * std::cos(theta)));
        }
    }
    const auto at = [segments](int i, int j) { return static_cast<uint16_t>(1 + i * segments + j % segments); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) AddQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), 0);
    ShadeFaces(40, 40, 40);
}

// One view of the drag path.
struct BenchView {
    float azimuth, elevation;
};

// A drag as a user makes it: the pointer goes round a circle over the picture, so each view turns a
// little from the one before and no two frames in a row are the same (the branch predictor cannot
// learn one picture). Starts at the first view (azimuth 1, elevation 6); 1,500 views in all.
constexpr int BenchViewCount = 1500;
inline BenchView ViewOfDrag(int64_t step) {
    const int k = static_cast<int>(step % BenchViewCount);
    const double t = 6.283185307179586 * k / 250;
    return BenchView{static_cast<float>(1 + 0.6 * k + 25 * std::sin(t)),
                     static_cast<float>(6 + 40 * std::sin(0.37 * t) * std::cos(t))};
}
