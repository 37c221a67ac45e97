// The mesh store: the five fixed tables, their counts and every engine global, declared in one place.
#pragma once

#include <cstdint>
#include <string>

// Capacity of every table, in entries, unless the program is asked for more (TableCapacity).
constexpr int MaxItems = 3200;
// The largest capacity a table can be given: face corners and FaceOrder are 16-bit numbers from 1.
constexpr int MostItems = 65535;

struct Vertex {
    float x, y, z;  // object-space coordinates
};

// Packed so that a face takes seven bytes, as the table sizes promise.
#pragma pack(push, 1)
struct Face {
    uint16_t a, b, c;  // 1-based vertex numbers into VertexTable
    uint8_t colour;    // shade byte, used directly as a palette entry
};
#pragma pack(pop)

struct ScreenPoint {
    int32_t x, y;  // screen pixel coordinates
};

static_assert(sizeof(Vertex) == 12, "a vertex is three singles");
static_assert(sizeof(Face) == 7, "a face is three 16-bit numbers and a byte");
static_assert(sizeof(ScreenPoint) == 8, "a screen point is two 32-bit integers");
static_assert(sizeof(Vertex) * MaxItems == 38400 && sizeof(Face) * MaxItems == 22400 &&
                  sizeof(ScreenPoint) * MaxItems == 25600 && sizeof(float) * MaxItems == 12800 &&
                  sizeof(uint16_t) * MaxItems == 6400,
              "table sizes");

// The entries each table holds: MaxItems by default, at most MostItems; set before velaroINIT (--faces).
extern int TableCapacity;
// The entries velaroINIT obtained for each table (the TableCapacity it saw); 0 before it. A scene may
// set TableCapacity lower (a file of a kind that gets smaller tables), never higher.
extern int TablesMade;

// The tables are numbered from 1: entry n lives at index n - 1 (VertexTable[n - 1]).
// Each is one block of TableCapacity entries obtained by velaroINIT; contents are not initialised.
extern Vertex* VertexTable;
extern Face* FaceTable;
extern ScreenPoint* ScreenTable;
extern float* PerspectiveTable;
extern uint16_t* FaceOrder;

// The counts and vertex numbers hold up to MostItems; with the default capacity their values, and so
// every sum and wrap made of them, are those of 16-bit numbers.
extern int32_t VertexCount;  // entries 1..VertexCount of VertexTable are valid (0..TableCapacity)
extern int32_t FaceCount;    // entries 1..FaceCount of FaceTable are valid (0..TableCapacity)
extern int32_t ObjectBase;   // added to every vertex number that AddFace and AddQuad store

// Engine globals (defaults set by EngineDefaults).
extern int16_t ScreenCenterX;  // 160: column of the projection centre
extern int16_t ScreenCenterY;  // 100: row of the projection centre
extern int16_t EyeStep;        // stereo eye separation in quarter degrees; 1 in the stereo viewer
extern int16_t StartEyeStep;   // the EyeStep the start-up sets: 1, or velaro-stereo's --eye-step
extern float ViewOffsetX, ViewOffsetY, ViewOffsetZ;  // 0.0 each
extern int32_t LightMarkerVertexA;  // -1: no light marker
extern int32_t LightMarkerVertexB;
extern int32_t LightMarkerFace;     // -1
extern uint8_t LightMarkerColour;   // 255
extern float LightMarkerLength;     // 50.0
// The light marker's room in the tables: two vertices and one face, made after the scene, so that a
// scene read from a file leaves them free.
constexpr int MarkerVertices = 2;
constexpr int MarkerFaces = 1;
extern float ShadeDivisor;          // 1.0
extern uint8_t ShadeOffset;         // 0

// (The two-eye programs' recorded view, CurrentView, is theirs: variants/two_eye/view_record.h.)

// Sets the engine globals that every program shares to their start values and empties the store
// (runs before the main body; each program then applies its own, VariantDefaults).
void EngineDefaults();

// Allocates the five tables in order; a failure ends the viewer through FatalError.
void velaroINIT();
// Releases the five tables in their allocation order.
void FreeTables();
// Restores the start-up text mode, writes "FATAL ERROR:", a rule and the message, ends with exit code 1.
[[noreturn]] void FatalError(const std::string& message);

// No vertices, no faces (the mono program then also resets ObjectBase, VariantClearMesh).
void ClearMesh();

// Appends a vertex, replacing each exact zero coordinate by 0.0001; returns its 1-based number.
// On a full table nothing is stored and 0 ("no vertex") is returned: callers that use the number
// as a face corner check the room first (AddBox, CreateLightMarker).
int32_t AddVertex(float x, float y, float z);
// Appends a face (a, b, c) + ObjectBase with the colour byte; nothing on a full table.
void AddFace(uint16_t a, uint16_t b, uint16_t c, uint8_t colour);
// Appends the faces (a, b, c) and (a, c, d), each with its own capacity test.
void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint8_t colour);
// ObjectBase := VertexCount.
void BeginObject();
// ObjectBase := 0.
void EndObjects();
