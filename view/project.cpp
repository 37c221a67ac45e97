// The view transform: perspective factors and screen points of every vertex, then the depth sort.
#include "view/project.h"

#include <cmath>

#include "mesh/store.h"
#include "system/frame_worker.h"
#include "machine/numeric.h"
#include "view/depth_sort.h"

// On x86 the loop runs on the coprocessor (long double); with SSE3 its truncations are FISTTP,
// which chops without touching the control word (the portable form changes the control word twice
// for every coordinate), so the loop is compiled a second time for SSE3 and picked at run time.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(VELARO_SCALAR)
#define VELARO_X87_LOOP 1
#else
#define VELARO_X87_LOOP 0
#endif

namespace {

// The rotation and the offsets of one view, each stored as a single.
struct ViewCoefficients {
    float sa, ca, se, ce, caSe, saSe, caCe, saCe;
    float distance, focalLength, offsetX, offsetY, offsetZ;
};

// The perspective factor and screen point of vertices 0..count-1.
__attribute__((always_inline)) inline void ProjectVertices(const ViewCoefficients& coefficients,
                                                          const Vertex* vertices, int count, int16_t centreX,
                                                          int16_t centreY, float* perspective, ScreenPoint* screen) {
    const ViewCoefficients* c = &coefficients;
    for (int v = 0; v < count; ++v) {
#if VELARO_X87_LOOP
        // The coefficients are read in every step, as 32-bit operands of the coprocessor's arithmetic:
        // thirteen values held across the loop do not fit its eight registers, and the compiler would
        // spill and reload them as 80-bit values. (The empty statement only hides where c points.)
        __asm__("" : "+r"(c));
#endif
        const long double x = vertices[v].x;
        const long double y = vertices[v].y;
        const long double z = vertices[v].z;
        // Left to right, as written: the order of the additions decides the rounding.
        const long double d = (-x) * c->caCe - y * c->saCe - z * c->se + c->distance + c->offsetZ;
        const float p = static_cast<float>(c->focalLength / d);
        perspective[v] = p;
        const long double h = (-x) * c->sa + y * c->ca + c->offsetX;
        const long double w = (-x) * c->caSe - y * c->saSe + z * c->ce + c->offsetY;
        // A vertex in the eye plane gives an infinite or undefined factor; its point then truncates to
        // INT32_MIN like any value out of range, and the fillers clip whatever results.
        screen[v].x = WrapAdd(centreX, TruncToInt32(h * p));
        screen[v].y = WrapAdd(centreY, TruncToInt32(w * p));
    }
}

void ProjectVerticesPortable(const ViewCoefficients& c, const Vertex* vertices, int count, int16_t centreX,
                             int16_t centreY, float* perspective, ScreenPoint* screen) {
    ProjectVertices(c, vertices, count, centreX, centreY, perspective, screen);
}

#if VELARO_X87_LOOP
__attribute__((target("sse3"))) void ProjectVerticesTruncating(const ViewCoefficients& c, const Vertex* vertices,
                                                               int count, int16_t centreX, int16_t centreY,
                                                               float* perspective, ScreenPoint* screen) {
    ProjectVertices(c, vertices, count, centreX, centreY, perspective, screen);
}

bool HasSse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse3");
}
#endif

ProjectionLoop BestLoop() {
#if VELARO_X87_LOOP
    if (HasSse3()) return ProjectionLoop::Truncating;
#endif
    return ProjectionLoop::Portable;
}

ProjectionLoop chosenLoop = BestLoop();

}  // namespace

bool ProjectionLoopAvailable(ProjectionLoop loop) {
    if (loop == ProjectionLoop::Portable) return true;
#if VELARO_X87_LOOP
    return HasSse3();
#else
    return false;
#endif
}

void UseProjectionLoop(ProjectionLoop loop) {
    if (ProjectionLoopAvailable(loop)) chosenLoop = loop;
}

ProjectionLoop CurrentProjectionLoop() { return chosenLoop; }

ProjectionTables EngineProjectionTables() {
    return ProjectionTables{PerspectiveTable, ScreenTable, FaceOrder, FaceDepth, &MainDepthSortStorage()};
}

ProjectionTables NewProjectionTables(int capacity) {
    const auto n = static_cast<size_t>(capacity);
    return ProjectionTables{new float[n], new ScreenPoint[n], new uint16_t[n], new float[n],
                            new DepthSortStorage(NewDepthSortStorage(capacity))};
}

void ReleaseProjectionTables(const ProjectionTables& tables) {
    delete[] tables.perspective;
    delete[] tables.screen;
    delete[] tables.order;
    delete[] tables.depth;
    ReleaseDepthSortStorage(*tables.sort);
    delete tables.sort;
}

namespace {

// The rotation coefficients of a view, each stored as a single, and the offsets.
ViewCoefficients CoefficientsOf(float azimuth, float elevation, float distance, float focalLength) {
    ViewCoefficients c;
    const float a = static_cast<float>(azimuth * 0.017454L);
    const float e = static_cast<float>(elevation * 0.017454L);
    c.sa = static_cast<float>(sinl(a));
    c.se = static_cast<float>(sinl(e));
    c.ca = static_cast<float>(cosl(a));
    c.ce = static_cast<float>(cosl(e));
    c.caSe = static_cast<float>(static_cast<long double>(c.ca) * c.se);
    c.saSe = static_cast<float>(static_cast<long double>(c.sa) * c.se);
    c.caCe = static_cast<float>(static_cast<long double>(c.ca) * c.ce);
    c.saCe = static_cast<float>(static_cast<long double>(c.sa) * c.ce);
    c.distance = distance;
    c.focalLength = focalLength;
    c.offsetX = ViewOffsetX;
    c.offsetY = ViewOffsetY;
    c.offsetZ = ViewOffsetZ;
    return c;
}

// Vertices first..end-1 of the mesh, with the chosen loop.
void ProjectRange(const ViewCoefficients& c, int first, int end, int16_t centreX, int16_t centreY,
                  const ProjectionTables& out) {
    const int count = end - first;
#if VELARO_X87_LOOP
    if (chosenLoop == ProjectionLoop::Truncating) {
        ProjectVerticesTruncating(c, VertexTable + first, count, centreX, centreY, out.perspective + first,
                                  out.screen + first);
        return;
    }
#endif
    ProjectVerticesPortable(c, VertexTable + first, count, centreX, centreY, out.perspective + first,
                            out.screen + first);
}

// The face order from the perspective factors: the sort keys, then the sort.
void OrderFaces(const ProjectionTables& out) {
    // (The count and the tables are read once: stores into the order could alias them.)
    const int faceCount = FaceCount;
    uint16_t* const order = out.order;
    float* const depth = out.depth;
    const Face* const faces = FaceTable;
    const float* const factors = out.perspective;
    for (int k = 0; k < faceCount; ++k) order[k] = static_cast<uint16_t>(k + 1);
    for (int f = 0; f < faceCount; ++f) {
        const Face& face = faces[f];
        depth[f] = static_cast<float>(static_cast<long double>(factors[face.a - 1]) + factors[face.b - 1] +
                                      factors[face.c - 1]);
    }
    SortFacesOf(order, depth, faceCount, *out.sort);
}

// The frame worker's share of a projection: the later vertices.
struct VertexJob {
    ViewCoefficients coefficients;
    int first, end;
    int16_t centreX, centreY;
    ProjectionTables out;
};
VertexJob vertexJob;

void RunVertexJob(void* argument) {
    const VertexJob& job = *static_cast<const VertexJob*>(argument);
    ProjectRange(job.coefficients, job.first, job.end, job.centreX, job.centreY, job.out);
}

// Below this many vertices the hand-over costs more than the worker saves.
constexpr int SharedVertices = 256;

}  // namespace

void ProjectMeshOnto(const ProjectionTables& out, float azimuth, float elevation, float distance,
                     float focalLength, int16_t centreX, int16_t centreY) {
    const ViewCoefficients c = CoefficientsOf(azimuth, elevation, distance, focalLength);
    ProjectRange(c, 0, VertexCount, centreX, centreY, out);
    OrderFaces(out);
}

void ProjectMeshSharingVertices(float azimuth, float elevation, float distance, float focalLength, int16_t centreX,
                                int16_t centreY) {
    const ProjectionTables out = EngineProjectionTables();
    const int count = VertexCount;
    if (count < SharedVertices || !UseFrameWorker()) {
        ProjectMeshOnto(out, azimuth, elevation, distance, focalLength, centreX, centreY);
        return;
    }
    const int half = count / 2;
    vertexJob = VertexJob{CoefficientsOf(azimuth, elevation, distance, focalLength), half, count, centreX, centreY, out};
    StartWorkerJob(RunVertexJob, &vertexJob, NextJob::Soon);  // the frame follows
    ProjectRange(vertexJob.coefficients, 0, half, centreX, centreY, out);
    FinishWorkerJob();
    OrderFaces(out);
}

void ProjectMesh(float azimuth, float elevation, float distance, float focalLength, int16_t centreX,
                 int16_t centreY) {
    ProjectMeshOnto(EngineProjectionTables(), azimuth, elevation, distance, focalLength, centreX, centreY);
}
