// The depth sort: the face order from the farthest face to the nearest.
#pragma once

#include <cstdint>

// The sort keys of the last projection, one per face (entry f at index f - 1).
extern float FaceDepth[];

// The quicksort of FaceOrder 1..FaceCount by FaceDepth, ascending (called at the end of ProjectMesh):
// the order, ties included, is exactly what the middle-pivot quicksort leaves.
void SortFaces();

// Room on both sides of DepthSortStorage::keys and ::entries, so that the scans may look at four keys
// at once near the ends of a range.
constexpr int DepthSortPad = 4;

// The ranks of one repeated key in the radix order.
struct DepthSortRun {
    int first, last;
};

// The working storage of one sort, for up to `capacity` faces: each thread that sorts has its own.
struct DepthSortStorage {
    float* keys;            // DepthSortPad + capacity + DepthSortPad: the keys as the quicksort moves them
    int32_t* entries;       // DepthSortPad + capacity + DepthSortPad: rank and place, as the quicksort of
                            // the repeated keys moves them
    uint64_t* work;         // capacity: the radix entries
    uint64_t* spare;        // capacity
    uint16_t* faces;        // capacity: face numbers set aside
    uint32_t* tiedRanks;    // capacity / 2 + 1: the ranks of the repeated keys
    DepthSortRun* tiedRuns;  // capacity / 2 + 1
    uint32_t* histogram;    // the radix counts
    int capacity;
};

// The storage of SortFaces (static, room for every face).
const DepthSortStorage& MainDepthSortStorage();
// Storage for another thread's sorts, allocated once (at start-up) and never released.
DepthSortStorage NewDepthSortStorage(int capacity);
// Gives back what NewDepthSortStorage made.
void ReleaseDepthSortStorage(const DepthSortStorage& storage);

// The same sort on any tables: order[0..count-1] by depth[0..count-1] (count <= storage.capacity),
// leaving the keys in depth sorted along with the order, exactly as SortFaces does with FaceOrder
// and FaceDepth.
void SortFacesOf(uint16_t* order, float* depth, int count, const DepthSortStorage& storage);
