// One partition step of the depth sort's quicksort, on float keys with their faces or on ranked entries.
#pragma once

#include <cstdint>

#include "machine/simd.h"

namespace sort_partition {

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
inline int32_t RankedEntry(uint32_t rank, uint32_t place) {
    return static_cast<int32_t>(((rank << 16) | place) ^ EntryFlip);
}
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
constexpr int Block = 64;

// Bits of the positions base..base + 63 whose keys are not below the pivot: where the upward scan
// would stop (bit k for position base + k).
template <typename Keys>
inline uint64_t UpStops(const Keys& keys, int base) {
    uint64_t below = 0;
    for (int q = 0; q < Block / 4; ++q) below |= static_cast<uint64_t>(keys.BelowMask(base + 4 * q)) << (4 * q);
    return ~below;
}

// Bits of the positions base - 63..base whose keys are not above the pivot: where the downward scan
// would stop (bit k for position base - 63 + k).
template <typename Keys>
inline uint64_t DownStops(const Keys& keys, int base) {
    uint64_t above = 0;
    for (int q = 0; q < Block / 4; ++q)
        above |= static_cast<uint64_t>(keys.AboveMask(base - (Block - 1) + 4 * q)) << (4 * q);
    return ~above;
}

// The exchanges of one partition while i and j are far apart, Block positions at a time. As long as
// the block above i and the block below j do not meet, no exchange reaches into the other's block, so
// the places where the scans will stop are known from the keys as they stand: the upward scan stops
// at the set bits of one block in ascending order, the downward scan at those of the other in
// descending order, and the n-th exchange pairs the n-th stop of each, exactly as the scans would.
// Leaves i and j where the scans stand after the last exchange made here, with i <= j.
template <typename Keys>
inline void ExchangeFarApart(const Keys& keys, int& i, int& j) {
    int upBase = i, downBase = j;
    uint64_t up = UpStops(keys, upBase), down = DownStops(keys, downBase);
    for (;;) {
        while (up != 0 && down != 0) {
            const int a = upBase + __builtin_ctzll(up);
            const int high = 63 - __builtin_clzll(down);
            const int b = downBase - (Block - 1) + high;
            keys.Exchange(a, b);
            up &= up - 1;
            down &= ~(uint64_t{1} << high);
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

}  // namespace sort_partition
