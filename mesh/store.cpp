// The mesh store: tables, counts, engine globals and the primitive operations that build a mesh.
#include "mesh/store.h"

#include "machine/console.h"
#include "machine/utf8_text.h"
#include "system/heap.h"
#include "machine/program_exit.h"
#include "machine/video.h"

// Holds the mesh in global tables that are filled by appending, beside the view and light
// settings. TableCapacity has to be settled before velaroINIT allocates the tables; vertices and
// faces may be added only after that. AddVertex and AddFace each raise a count and write the entry
// at count - 1, while ObjectBase shifts face corners so that an object can number its vertices
// from 1.
Vertex* VertexTable = nullptr;
Face* FaceTable = nullptr;
ScreenPoint* ScreenTable = nullptr;
float* PerspectiveTable = nullptr;
uint16_t* FaceOrder = nullptr;

int TableCapacity = MaxItems;
int TablesMade = 0;

int32_t VertexCount = 0;
int32_t FaceCount = 0;
int32_t ObjectBase = 0;

int16_t ScreenCenterX = 0;
int16_t ScreenCenterY = 0;
int16_t EyeStep = 0;
int16_t StartEyeStep = 1;
float ViewOffsetX = 0.0f, ViewOffsetY = 0.0f, ViewOffsetZ = 0.0f;
int32_t LightMarkerVertexA = 0;
int32_t LightMarkerVertexB = 0;
int32_t LightMarkerFace = 0;
uint8_t LightMarkerColour = 0;
float LightMarkerLength = 0.0f;
float ShadeDivisor = 0.0f;
uint8_t ShadeOffset = 0;

// Leaves TableCapacity, EyeStep and StartEyeStep as they are, and neither allocates nor frees a
// table.
void EngineDefaults() {
    ScreenCenterX = 160;
    ScreenCenterY = 100;
    VertexCount = 0;
    FaceCount = 0;
    ObjectBase = 0;
    ShadeDivisor = 1.0f;
    LightMarkerVertexA = -1;
    LightMarkerColour = 255;
    LightMarkerFace = -1;
    ShadeOffset = 0;
    LightMarkerLength = 50.0f;
    ViewOffsetX = 0.0f;
    ViewOffsetY = 0.0f;
    ViewOffsetZ = 0.0f;
}

namespace {

template <typename T>
void AllocateTable(T*& table, const char* message) {
    table = static_cast<T*>(HeapGet(sizeof(T) * static_cast<size_t>(TableCapacity)));
    if (table == nullptr) FatalError(message);
}

template <typename T>
void ReleaseTable(T*& table) {
    HeapRelease(table);
    table = nullptr;
}

}  // namespace

// Overwrites the five pointers, so tables made earlier must go through FreeTables first.
void velaroINIT() {
    AllocateTable(VertexTable, "VELARO : memory allocation error in velaroINIT (1a)");
    AllocateTable(FaceTable, "VELARO : memory allocation error in velaroINIT (2a)");
    AllocateTable(ScreenTable, "VELARO : memory allocation error in velaroINIT (3a)");
    AllocateTable(PerspectiveTable, "VELARO : memory allocation error in velaroINIT (4a)");
    AllocateTable(FaceOrder, "VELARO : memory allocation error in velaroINIT (5a)");
    // Set last, so a non-zero value means that all five allocations succeeded.
    TablesMade = TableCapacity;
}

// The counts and TableCapacity stay, and AddVertex and AddFace test nothing else: add nothing
// until velaroINIT has run again.
void FreeTables() {
    ReleaseTable(VertexTable);
    ReleaseTable(FaceTable);
    ReleaseTable(ScreenTable);
    ReleaseTable(PerspectiveTable);
    ReleaseTable(FaceOrder);
    TablesMade = 0;
}

void FatalError(const std::string& message) {
    // Deliberate: the text mode comes back by closing the window; the user's terminal is not cleared,
    // and a failure ends with exit code 1 rather than pretending success.
    SetTextMode();
    ConsoleWriteError("FATAL ERROR:");
    // Twelve characters, as wide as the heading above it.
    ConsoleWriteError(Cp437AsUtf8(std::string(12, '\xCD')));
    ConsoleWriteError(message);
    ExitProgram(1);
}

// ObjectBase is kept, so a base left from an earlier object would still shift the next faces.
void ClearMesh() {
    VertexCount = 0;
    FaceCount = 0;
}

int32_t AddVertex(float x, float y, float z) {
    if (VertexCount >= TableCapacity) return 0;
    ++VertexCount;
    // Exact zeros (negative zero included) become 0.0001, so no stored coordinate is 0.
    if (x == 0.0f) x = 0.0001f;
    if (y == 0.0f) y = 0.0001f;
    if (z == 0.0f) z = 0.0001f;
    VertexTable[VertexCount - 1] = Vertex{x, y, z};
    return VertexCount;
}

void AddFace(uint16_t a, uint16_t b, uint16_t c, uint8_t colour) {
    if (FaceCount >= TableCapacity) return;
    ++FaceCount;
    // Corners are not checked. With a base of 8, corner 1 is stored as 9, but corner 0 would
    // become 8, a vertex of the object before.
    const auto base = static_cast<uint16_t>(ObjectBase);
    FaceTable[FaceCount - 1] = Face{static_cast<uint16_t>(a + base), static_cast<uint16_t>(b + base),
                                    static_cast<uint16_t>(c + base), colour};
}

// Cuts the quad along a-c, and both halves keep its winding. With a single entry left, only the
// first half is stored.
void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint8_t colour) {
    AddFace(a, b, c, colour);
    AddFace(a, c, d, colour);
}

void BeginObject() { ObjectBase = VertexCount; }

// Faces already stored keep their numbers, since the base was added as they were written.
void EndObjects() { ObjectBase = 0; }
