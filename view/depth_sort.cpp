// The depth sort: FaceOrder from the farthest face to the nearest, exactly as the quicksort leaves it.
#include "view/depth_sort.h"

#include <cstring>

#include "mesh/store.h"
#include "machine/simd.h"
#include "view/depth_radix.h"

// The sort keys, room for every face the largest tables hold; no heap.
float FaceDepth[MostItems];

namespace {

// The keys as the quicksort's scans see them, with the pivot of one partition: the float keys and
// their faces side by side (the quicksort as a whole), or one packed entry per place (the quicksort
// run only where keys repeat). Below(i) is `key[i] < pivot`, Above(i) is `pivot < key[i]`; the
// masks answer the same for the four places from i on (bit q for place i + q).
struct FloatKeys {
    float* key;
    uint16_t* face;
    float pivot;

    FloatKeys WithPivotAt(int place) const { return FloatKeys{key, face, key[place]}; }
    bool Below(int i) const { return key[i] < pivot; }
    bool Above(int i) const { return pivot < key[i]; }
    void Exchange(int a, int b) const {
        const float k = key[a];
        key[a] = key[b];
        key[b] = k;
        const uint16_t f = face[a];
        face[a] = face[b];
        face[b] = f;
    }
#if VELARO_SSE2
    int BelowMask(int i) const { return _mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(key + i), _mm_set1_ps(pivot))); }
    int AboveMask(int i) const { return _mm_movemask_ps(_mm_cmplt_ps(_mm_set1_ps(pivot), _mm_loadu_ps(key + i))); }
#endif
};

// One entry per place: the dense rank of its key among the distinct keys (equal keys, -0 and 0
// among them, share a rank; a lower key has a lower rank) in bits 16..31 and the place the key had
// at the start in bits 0..15, stored with bit 31 flipped, so that the signed order of the entries is
// the unsigned order of rank and place (SSE2 compares signed numbers only). A key is below the pivot
// exactly when its entry is below every entry of the pivot's rank, and above it when its entry is
// above all of them; one entry moves per exchange instead of a key and a face.
constexpr uint32_t EntryFlip = 0x80000000u;
inline int32_t RankedEntry(uint32_t rank, uint32_t place) { return static_cast<int32_t>(((rank << 16) | place) ^ EntryFlip); }
inline uint32_t RankOf(int32_t entry) { return (static_cast<uint32_t>(entry) ^ EntryFlip) >> 16; }
inline int PlaceOf(int32_t entry) { return static_cast<int>(static_cast<uint32_t>(entry) & 0xFFFF); }

struct RankedKeys {
    int32_t* entry;
    int32_t lowest, highest;  // the first and the last entry of the pivot's rank

    RankedKeys WithPivotAt(int place) const {
        const uint32_t rank = RankOf(entry[place]);
        return RankedKeys{entry, RankedEntry(rank, 0), RankedEntry(rank, 0xFFFF)};
    }
    uint32_t PivotRank() const { return RankOf(lowest); }
    bool Below(int i) const { return entry[i] < lowest; }
    bool Above(int i) const { return entry[i] > highest; }
    void Exchange(int a, int b) const {
        const int32_t e = entry[a];
        entry[a] = entry[b];
        entry[b] = e;
    }
#if VELARO_SSE2
    int BelowMask(int i) const {
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry + i));
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(e, _mm_set1_epi32(lowest))));
    }
    int AboveMask(int i) const {
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry + i));
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(e, _mm_set1_epi32(highest))));
    }
#endif
};

// The first position from i on whose key is not below the pivot: where `while key[i] < pivot: i++`
// stops. One exists at or before the end of the range (the pivot's own place, or the place of a key
// exchanged there), so the scan never leaves it; keys past it that share the last block of four are
// read (the padding keeps that inside the array) but cannot come first. A key that is not a number
// stops the scan, as the comparison is false.
template <typename Keys>
inline int ScanUp(const Keys& keys, int i) {
#if VELARO_SSE2
    for (;;) {
        const int stop = keys.BelowMask(i) ^ 0xF;
        if (stop != 0) return i + __builtin_ctz(static_cast<unsigned>(stop));
        i += 4;
    }
#else
    while (keys.Below(i)) ++i;
    return i;
#endif
}

// The last position from j down whose key is not above the pivot: where `while pivot < key[j]: j--`
// stops; bounded by the start of the range in the same way.
template <typename Keys>
inline int ScanDown(const Keys& keys, int j) {
#if VELARO_SSE2
    for (;;) {
        const int stop = keys.AboveMask(j - 3) ^ 0xF;
        if (stop != 0) return j - 3 + (31 - __builtin_clz(static_cast<unsigned>(stop)));
        j -= 4;
    }
#else
    while (keys.Above(j)) --j;
    return j;
#endif
}

#if VELARO_SSE2
constexpr int Block = 16;

// Bits of the positions base..base + 15 whose keys are not below the pivot: where the upward scan
// would stop (bit k for position base + k).
template <typename Keys>
inline unsigned UpStops(const Keys& keys, int base) {
    unsigned below = 0;
    for (int q = 0; q < 4; ++q) below |= static_cast<unsigned>(keys.BelowMask(base + 4 * q)) << (4 * q);
    return ~below & 0xFFFFu;
}

// Bits of the positions base - 15..base whose keys are not above the pivot: where the downward scan
// would stop (bit k for position base - 15 + k).
template <typename Keys>
inline unsigned DownStops(const Keys& keys, int base) {
    unsigned above = 0;
    for (int q = 0; q < 4; ++q) above |= static_cast<unsigned>(keys.AboveMask(base - 15 + 4 * q)) << (4 * q);
    return ~above & 0xFFFFu;
}

// The exchanges of one partition while i and j are far apart, sixteen positions at a time. As long as
// the block above i and the block below j do not meet, no exchange reaches into the other's block, so
// the places where the scans will stop are known from the keys as they stand: the upward scan stops
// at the set bits of one block in ascending order, the downward scan at those of the other in
// descending order, and the n-th exchange pairs the n-th stop of each, exactly as the scans would.
// Leaves i and j where the scans stand after the last exchange made here, with i <= j.
template <typename Keys>
inline void ExchangeFarApart(const Keys& keys, int& i, int& j) {
    int upBase = i, downBase = j;
    unsigned up = UpStops(keys, upBase), down = DownStops(keys, downBase);
    for (;;) {
        while (up != 0 && down != 0) {
            const int a = upBase + __builtin_ctz(up);
            const int high = 31 - __builtin_clz(down);
            const int b = downBase - 15 + high;
            keys.Exchange(a, b);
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
            up = UpStops(keys, upBase);
        }
        if (down == 0) {
            j = downBase - Block;
            if (upBase + 2 * Block > j) return;
            downBase = j;
            down = DownStops(keys, downBase);
        }
    }
}
#endif

// One partition step of the quicksort on positions lo..hi (lo < hi) around the pivot that `keys`
// holds: both scans stop on keys equal to the pivot, exchange and step on while i <= j. Leaves i and
// j where the scans stand at the end.
template <typename Keys>
inline void Partition(const Keys& keys, int lo, int hi, int& i, int& j) {
    i = lo;
    j = hi;
#if VELARO_SSE2
    if (i + 2 * Block <= j) ExchangeFarApart(keys, i, j);
#endif
    // Here i <= j always (lo < hi on entry), so this loop runs as the repeat-until of the sort.
    while (i <= j) {
        i = ScanUp(keys, i);
        j = ScanDown(keys, j);
        if (i <= j) {
            keys.Exchange(i, j);
            ++i;
            --j;
        }
    }
}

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
