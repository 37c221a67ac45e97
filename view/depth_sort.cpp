// The depth sort: FaceOrder from the farthest face to the nearest, exactly as the quicksort leaves it.
#include "view/depth_sort.h"

#include <cstring>

#include "mesh/store.h"
#include "view/depth_radix.h"
#include "view/sort_partition.h"

// The sort keys, room for every face the largest tables hold; no heap.
float FaceDepth[MostItems];

namespace {

using sort_partition::FloatKeys;
using sort_partition::Partition;
using sort_partition::PlaceOf;
using sort_partition::RankedEntry;
using sort_partition::RankedKeys;

// The quicksort of positions lo..hi (0-based here) into ascending keys: middle pivot copied, the
// partition, then the left part and the right part. The second recursive call is a loop, which
// changes nothing in the exchanges.
void SortRange(const FloatKeys& keys, int lo, int hi) {
    for (;;) {
        int i, j;
        Partition(keys.WithPivotAt((lo + hi) / 2), lo, hi, i, j);
        if (lo < j) SortRange(keys, lo, j);
        if (i >= hi) return;
        lo = i;
    }
}

// The same quicksort, run only where it decides the order of keys that occur more than once, on the
// ranked entries.
//
// Each call of the sort moves nothing outside its own range, and what a range holds when it is
// sorted depends only on the partitions of the ranges around it. A range that holds no repeated
// key ends up sorted with all its keys distinct, which is the only ascending order of them, so any
// sort gives the same; such ranges are skipped here and filled in by the caller. Every range that
// holds a repeated key, and every range around it, is partitioned exactly as in SortRange, so those
// keys end where the full sort leaves them.
//
// tied[ta..tb-1] are the ranks of the repeated keys (ascending) that may lie in lo..hi: after a
// partition the left part holds keys not above the pivot and the right part keys not below it, which
// narrows the list for each part; an empty list means no repeated key.
void SortRepeated(const RankedKeys& keys, int lo, int hi, const uint32_t* tied, int ta, int tb) {
    for (;;) {
        if (ta >= tb) return;
        const RankedKeys pivot = keys.WithPivotAt((lo + hi) / 2);
        int i, j;
        Partition(pivot, lo, hi, i, j);
        const uint32_t rank = pivot.PivotRank();
        int leftEnd = ta;
        while (leftEnd < tb && tied[leftEnd] <= rank) ++leftEnd;
        int rightBegin = tb;
        while (rightBegin > ta && tied[rightBegin - 1] >= rank) --rightBegin;
        if (lo < j) SortRepeated(keys, lo, j, tied, ta, leftEnd);
        if (i >= hi) return;
        lo = i;
        ta = rightBegin;
    }
}

// The exact quicksort over all positions.
void SortAll(uint16_t* order, float* depth, int count, const DepthSortStorage& storage) {
    float* key = storage.keys + DepthSortPad;
    for (int k = 0; k < count; ++k) key[k] = depth[k];
    SortRange(FloatKeys{key, order, 0.0f}, 0, count - 1);
    for (int k = 0; k < count; ++k) depth[k] = key[k];
}

// The storage of the sort of the engine's own tables: room for every face of the largest tables; no heap.
float mainKeys[DepthSortPad + MostItems + DepthSortPad];
int32_t mainEntries[DepthSortPad + MostItems + DepthSortPad];
uint64_t mainWork[MostItems], mainSpare[MostItems];
uint16_t mainFaces[MostItems];
uint32_t mainTiedRanks[MostItems / 2 + 1];
DepthSortRun mainTiedRuns[MostItems / 2 + 1];
uint32_t mainHistogram[depth_radix::HistogramEntries];
const DepthSortStorage mainStorage{mainKeys,      mainEntries,  mainWork,      mainSpare, mainFaces,
                                   mainTiedRanks, mainTiedRuns, mainHistogram, MostItems};

}  // namespace

const DepthSortStorage& MainDepthSortStorage() { return mainStorage; }

DepthSortStorage NewDepthSortStorage(int capacity) {
    const auto n = static_cast<size_t>(capacity);
    return DepthSortStorage{new float[DepthSortPad + n + DepthSortPad](),
                            new int32_t[DepthSortPad + n + DepthSortPad](),
                            new uint64_t[n],
                            new uint64_t[n],
                            new uint16_t[n],
                            new uint32_t[n / 2 + 1],
                            new DepthSortRun[n / 2 + 1],
                            new uint32_t[depth_radix::HistogramEntries],
                            capacity};
}

void ReleaseDepthSortStorage(const DepthSortStorage& storage) {
    delete[] storage.keys;
    delete[] storage.entries;
    delete[] storage.work;
    delete[] storage.spare;
    delete[] storage.faces;
    delete[] storage.tiedRanks;
    delete[] storage.tiedRuns;
    delete[] storage.histogram;
}

// The ascending order of the keys is first found by a radix sort. Where it holds no two equal keys
// it is the only ascending order, so it is what the quicksort leaves, and it is taken as it is.
// Equal keys are placed as the quicksort's exchanges leave them: in every ascending order a key that
// occurs once has the rank of the number of keys below it, and so do the runs of equal keys, so only
// the faces within each run are left to decide; they come from the quicksort, run only on the ranges
// that hold such keys. A key that is not a number has no place in an ascending order, and many
// equal keys leave little to skip: then the quicksort runs as a whole.
void SortFacesOf(uint16_t* order, float* depth, int count, const DepthSortStorage& storage) {
    if (count < 2) return;
    const uint64_t* ranked = depth_radix::SortPositions(depth, count, storage.work, storage.spare, storage.histogram);
    if (ranked == nullptr) {
        SortAll(order, depth, count, storage);
        return;
    }
    float* key = storage.keys + DepthSortPad;
    uint16_t* const sortedFaces = storage.faces;
    // Most frames have no two equal keys: the order is then the radix order, placed in one pass that
    // also looks for equal neighbours.
    uint64_t previous = ranked[0] >> 32;
    bool equal = false;
    for (int k = 0; k < count; ++k) {
        const uint64_t entry = ranked[k];
        const auto position = static_cast<int>(entry & 0xFFFF);
        key[k] = depth[position];
        sortedFaces[k] = order[position];
        equal |= k > 0 && (entry >> 32) == previous;
        previous = entry >> 32;
    }
    if (!equal) {
        std::memcpy(depth, key, sizeof(float) * static_cast<size_t>(count));
        std::memcpy(order, sortedFaces, sizeof(uint16_t) * static_cast<size_t>(count));
        return;
    }

    // The runs of equal keys, and every place's ranked entry (the rank counts the distinct keys below).
    uint32_t* const tiedRanks = storage.tiedRanks;
    DepthSortRun* const tiedRuns = storage.tiedRuns;
    int32_t* const entries = storage.entries + DepthSortPad;
    int runs = 0, tiedCount = 0;
    uint32_t rank = 0;
    entries[ranked[0] & 0xFFFF] = RankedEntry(0, static_cast<uint32_t>(ranked[0] & 0xFFFF));
    for (int k = 1; k < count; ++k) {
        const auto place = static_cast<uint32_t>(ranked[k] & 0xFFFF);
        if ((ranked[k] >> 32) != (ranked[k - 1] >> 32)) {
            ++rank;
        } else if (runs > 0 && tiedRuns[runs - 1].last == k - 1) {
            tiedRuns[runs - 1].last = k;
            ++tiedCount;
        } else {
            // (A run holds two keys at least, so there are at most count / 2 of them.)
            tiedRanks[runs] = rank;
            tiedRuns[runs++] = DepthSortRun{k - 1, k};
            tiedCount += 2;
        }
        entries[place] = RankedEntry(rank, place);
    }
    if (tiedCount > count / 4) {
        SortAll(order, depth, count, storage);
        return;
    }

    // (Here there is a run at least.) The quicksort on the ranges that hold repeated keys, over the
    // places as they were given; each run's places then take the keys and faces that were there.
    // Every other rank is placed already, from the radix sort.
    SortRepeated(RankedKeys{entries, 0, 0}, 0, count - 1, tiedRanks, 0, runs);
    for (int r = 0; r < runs; ++r)
        for (int k = tiedRuns[r].first; k <= tiedRuns[r].last; ++k) {
            const int place = PlaceOf(entries[k]);
            key[k] = depth[place];
            sortedFaces[k] = order[place];
        }
    std::memcpy(depth, key, sizeof(float) * static_cast<size_t>(count));
    std::memcpy(order, sortedFaces, sizeof(uint16_t) * static_cast<size_t>(count));
}

void SortFaces() { SortFacesOf(FaceOrder, FaceDepth, FaceCount, mainStorage); }
