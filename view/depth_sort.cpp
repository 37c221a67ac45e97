// The depth sort: FaceOrder from the farthest face to the nearest, exactly as the quicksort leaves it.
#include "view/depth_sort.h"

#include <cstring>

#include "mesh/store.h"
#include "machine/simd.h"
#include "view/depth_radix.h"

// The sort keys, room for every face the largest tables hold; no heap.
float FaceDepth[MostItems];

namespace {

// The first position from i on whose key is not below the pivot: where `while key[i] < pivot: i++`
// stops. One exists at or before the end of the range (the pivot's own place, or the place of a key
// exchanged there), so the scan never leaves it; keys past it that share the last block of four are
// read (the padding keeps that inside the array) but cannot come first. A key that is not a number
// stops the scan, as the comparison is false.
inline int ScanUp(const float* key, int i, float pivot) {
#if VELARO_SSE2
    const __m128 p = _mm_set1_ps(pivot);
    for (;;) {
        const int stop = _mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(key + i), p)) ^ 0xF;
        if (stop != 0) return i + __builtin_ctz(static_cast<unsigned>(stop));
        i += 4;
    }
#else
    while (key[i] < pivot) ++i;
    return i;
#endif
}

// The last position from j down whose key is not above the pivot: where `while pivot < key[j]: j--`
// stops; bounded by the start of the range in the same way.
inline int ScanDown(const float* key, int j, float pivot) {
#if VELARO_SSE2
    const __m128 p = _mm_set1_ps(pivot);
    for (;;) {
        const int stop = _mm_movemask_ps(_mm_cmplt_ps(p, _mm_loadu_ps(key + j - 3))) ^ 0xF;
        if (stop != 0) return j - 3 + (31 - __builtin_clz(static_cast<unsigned>(stop)));
        j -= 4;
    }
#else
    while (pivot < key[j]) --j;
    return j;
#endif
}

#if VELARO_SSE2
constexpr int Block = 16;

// Bits of the positions base..base + 15 whose keys are not below the pivot: where the upward scan
// would stop (bit k for position base + k).
inline unsigned UpStops(const float* key, int base, __m128 pivot) {
    unsigned below = 0;
    for (int q = 0; q < 4; ++q)
        below |= static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(key + base + 4 * q), pivot))) << (4 * q);
    return ~below & 0xFFFFu;
}

// Bits of the positions base - 15..base whose keys are not above the pivot: where the downward scan
// would stop (bit k for position base - 15 + k).
inline unsigned DownStops(const float* key, int base, __m128 pivot) {
    unsigned above = 0;
    for (int q = 0; q < 4; ++q)
        above |= static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(pivot, _mm_loadu_ps(key + base - 15 + 4 * q))))
                 << (4 * q);
    return ~above & 0xFFFFu;
}

// The exchanges of one partition while i and j are far apart, sixteen positions at a time. As long as
// the block above i and the block below j do not meet, no exchange reaches into the other's block, so
// the places where the scans will stop are known from the keys as they stand: the upward scan stops
// at the set bits of one block in ascending order, the downward scan at those of the other in
// descending order, and the n-th exchange pairs the n-th stop of each, exactly as the scans would.
// Leaves i and j where the scans stand after the last exchange made here, with i <= j.
inline void ExchangeFarApart(float* key, uint16_t* face, float pivot, int& i, int& j) {
    const __m128 p = _mm_set1_ps(pivot);
    int upBase = i, downBase = j;
    unsigned up = UpStops(key, upBase, p), down = DownStops(key, downBase, p);
    for (;;) {
        while (up != 0 && down != 0) {
            const int a = upBase + __builtin_ctz(up);
            const int high = 31 - __builtin_clz(down);
            const int b = downBase - 15 + high;
            const float k = key[a];
            key[a] = key[b];
            key[b] = k;
            const uint16_t f = face[a];
            face[a] = face[b];
            face[b] = f;
            up &= up - 1;
            down &= ~(1u << high);
            i = a + 1;
            j = b - 1;
        }
        // A block without further stops is passed by its scan; the next block is taken only while the
        // two stay at least one block apart, so that every exchange still leaves i <= j.
        if (up == 0) {
            i = upBase + Block;
            if (i + 2 * Block > downBase) return;
            upBase = i;
            up = UpStops(key, upBase, p);
        }
        if (down == 0) {
            j = downBase - Block;
            if (upBase + 2 * Block > j) return;
            downBase = j;
            down = DownStops(key, downBase, p);
        }
    }
}
#endif

// One partition step of the quicksort on positions lo..hi (lo < hi): both scans stop on keys equal to
// the pivot, exchange and step on while i <= j. Leaves i and j where the scans stand at the end.
inline void Partition(float* key, uint16_t* face, int lo, int hi, float pivot, int& i, int& j) {
    i = lo;
    j = hi;
#if VELARO_SSE2
    if (i + 2 * Block <= j) ExchangeFarApart(key, face, pivot, i, j);
#endif
    // Here i <= j always (lo < hi on entry), so this loop runs as the repeat-until of the sort.
    while (i <= j) {
        i = ScanUp(key, i, pivot);
        j = ScanDown(key, j, pivot);
        if (i <= j) {
            const float k = key[i];
            key[i] = key[j];
            key[j] = k;
            const uint16_t f = face[i];
            face[i] = face[j];
            face[j] = f;
            ++i;
            --j;
        }
    }
}

// The quicksort of positions lo..hi (0-based here) into ascending keys: middle pivot copied, the
// partition, then the left part and the right part. The second recursive call is a loop, which
// changes nothing in the exchanges.
void SortRange(float* key, uint16_t* face, int lo, int hi) {
    for (;;) {
        int i, j;
        Partition(key, face, lo, hi, key[(lo + hi) / 2], i, j);
        if (lo < j) SortRange(key, face, lo, j);
        if (i >= hi) return;
        lo = i;
    }
}

// The same quicksort, run only where it decides the order of keys that occur more than once.
//
// Each call of the sort moves nothing outside its own range, and what a range holds when it is
// sorted depends only on the partitions of the ranges around it. A range that holds no repeated
// key ends up sorted with all its keys distinct, which is the only ascending order of them, so any
// sort gives the same; such ranges are skipped here and filled in by the caller. Every range that
// holds a repeated key, and every range around it, is partitioned exactly as in SortRange, so those
// keys end where the full sort leaves them.
//
// tied[ta..tb-1] are the repeated key values (ascending) that may lie in lo..hi: after a partition
// the left part holds keys not above the pivot and the right part keys not below it (every key here
// is a number), which narrows the list for each part; an empty list means no repeated key.
void SortRepeated(float* key, uint16_t* face, int lo, int hi, const float* tied, int ta, int tb) {
    for (;;) {
        if (ta >= tb) return;
        const float pivot = key[(lo + hi) / 2];
        int i, j;
        Partition(key, face, lo, hi, pivot, i, j);
        int leftEnd = ta;
        while (leftEnd < tb && tied[leftEnd] <= pivot) ++leftEnd;
        int rightBegin = tb;
        while (rightBegin > ta && tied[rightBegin - 1] >= pivot) --rightBegin;
        if (lo < j) SortRepeated(key, face, lo, j, tied, ta, leftEnd);
        if (i >= hi) return;
        lo = i;
        ta = rightBegin;
    }
}

// The exact quicksort over all positions.
void SortAll(uint16_t* order, float* depth, int count, const DepthSortStorage& storage) {
    float* key = storage.keys + DepthSortPad;
    for (int k = 0; k < count; ++k) key[k] = depth[k];
    SortRange(key, order, 0, count - 1);
    for (int k = 0; k < count; ++k) depth[k] = key[k];
}

// The storage of the sort of the engine's own tables: room for every face of the largest tables; no heap.
float mainKeys[DepthSortPad + MostItems + DepthSortPad];
uint64_t mainWork[MostItems], mainSpare[MostItems];
uint16_t mainFaces[MostItems];
float mainTiedKeys[MostItems / 2 + 1];
DepthSortRun mainTiedRuns[MostItems / 2 + 1];
uint32_t mainHistogram[depth_radix::HistogramEntries];
const DepthSortStorage mainStorage{mainKeys,     mainWork,      mainSpare, mainFaces,
                                   mainTiedKeys, mainTiedRuns, mainHistogram, MostItems};

}  // namespace

const DepthSortStorage& MainDepthSortStorage() { return mainStorage; }

DepthSortStorage NewDepthSortStorage(int capacity) {
    const auto n = static_cast<size_t>(capacity);
    return DepthSortStorage{new float[DepthSortPad + n + DepthSortPad](), new uint64_t[n], new uint64_t[n],
                            new uint16_t[n], new float[n / 2 + 1], new DepthSortRun[n / 2 + 1],
                            new uint32_t[depth_radix::HistogramEntries], capacity};
}

void ReleaseDepthSortStorage(const DepthSortStorage& storage) {
    delete[] storage.keys;
    delete[] storage.work;
    delete[] storage.spare;
    delete[] storage.faces;
    delete[] storage.tiedKeys;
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

    float* const tiedKeys = storage.tiedKeys;
    DepthSortRun* const tiedRuns = storage.tiedRuns;
    int runs = 0, tiedCount = 0;
    for (int k = 1; k < count; ++k) {
        if ((ranked[k] >> 32) != (ranked[k - 1] >> 32)) continue;
        if (runs > 0 && tiedRuns[runs - 1].last == k - 1) {
            tiedRuns[runs - 1].last = k;
            ++tiedCount;
        } else {
            if (runs == storage.capacity / 2) break;  // cannot happen: a run holds two keys at least
            tiedKeys[runs] = depth[ranked[k] & 0xFFFF];
            tiedRuns[runs++] = DepthSortRun{k - 1, k};
            tiedCount += 2;
        }
    }
    if (tiedCount > count / 4) {
        SortAll(order, depth, count, storage);
        return;
    }

    // (Here there is a run at least.) The quicksort on the ranges that hold repeated keys, over the
    // keys and faces as they were given; every rank outside the runs from the radix sort.
    for (int k = 0; k < count; ++k) {
        key[k] = depth[k];
        sortedFaces[k] = order[k];
    }
    SortRepeated(key, order, 0, count - 1, tiedKeys, 0, runs);
    int next = 0;
    for (int r = 0; r <= runs; ++r) {
        const int end = r < runs ? tiedRuns[r].first : count;
        for (int k = next; k < end; ++k) {
            const auto position = static_cast<int>(ranked[k] & 0xFFFF);
            key[k] = depth[position];
            order[k] = sortedFaces[position];
        }
        if (r < runs) next = tiedRuns[r].last + 1;
    }
    std::memcpy(depth, key, sizeof(float) * static_cast<size_t>(count));
}

void SortFaces() { SortFacesOf(FaceOrder, FaceDepth, FaceCount, mainStorage); }
