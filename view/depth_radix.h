// A radix sort of float sort keys by their bits, the fast path of the depth sort.
#pragma once

#include <cstdint>
#include <cstring>

#include "machine/simd.h"

namespace depth_radix {

// The key's bits mapped so that unsigned order is the order of the floats. Adding +0 first turns -0
// into +0 and changes no other value, so two keys map to the same number exactly when they compare
// equal (a key that is not a number is left to the caller).
inline uint32_t OrderedBits(float key) {
    const float k = key + 0.0f;
    uint32_t b;
    std::memcpy(&b, &k, sizeof b);
    return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}

// Room for the counts of SortPositions: three passes of at most 12 bits.
constexpr int HistogramEntries = 3 << 12;

// The counts of every pass over the digits of the keys taken less `low`, from one reading of the
// entries: Passes sets of `buckets` counts, one after the other.
template <int Passes>
inline void CountDigits(const uint64_t* work, int count, uint32_t low, int digitBits, uint32_t digitMask,
                        uint32_t* histogram, int buckets) {
    uint32_t* const first = histogram;
    uint32_t* const second = histogram + buckets;
    uint32_t* const third = histogram + 2 * buckets;
    for (int k = 0; k < count; ++k) {
        const uint32_t u = static_cast<uint32_t>(work[k] >> 32) - low;
        ++first[u & digitMask];
        if (Passes > 1) ++second[(u >> digitBits) & digitMask];
        if (Passes > 2) ++third[(u >> (2 * digitBits)) & digitMask];
    }
}

// The entries of keys[0..count-1] into work (ordered bits high, position low) with the smallest and
// largest ordered bits; false when a key is not a number.
inline bool TakeKeys(const float* keys, int count, uint64_t* work, uint32_t& low, uint32_t& high) {
    low = ~0u;
    high = 0;
    bool number = true;
    int k = 0;
#if VELARO_SSE2
    // Four keys at a time. With b the bits of key + 0, the ordered bits are b ^ (b >> 31 | 2^31)
    // (shifted arithmetically), which is what OrderedBits gives; less 2^31 (the bit flipped back),
    // that is b ^ (b >> 31 & 0x7FFFFFFF), whose signed order is the same, for the signed comparisons
    // that SSE2 has.
    const __m128i magnitude = _mm_set1_epi32(0x7FFFFFFF);
    const __m128i signBit = _mm_set1_epi32(static_cast<int>(0x80000000u));
    __m128i lowest = magnitude, highest = signBit;
    __m128 unordered = _mm_setzero_ps();
    __m128i position = _mm_setr_epi32(0, 1, 2, 3);
    for (; k + 4 <= count; k += 4) {
        const __m128 v = _mm_loadu_ps(keys + k);
        unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(v, v));
        const __m128i b = _mm_castps_si128(_mm_add_ps(v, _mm_setzero_ps()));
        const __m128i s = _mm_xor_si128(b, _mm_and_si128(_mm_srai_epi32(b, 31), magnitude));
        const __m128i lower = _mm_cmplt_epi32(s, lowest);
        lowest = _mm_or_si128(_mm_and_si128(lower, s), _mm_andnot_si128(lower, lowest));
        const __m128i higher = _mm_cmpgt_epi32(s, highest);
        highest = _mm_or_si128(_mm_and_si128(higher, s), _mm_andnot_si128(higher, highest));
        const __m128i u = _mm_xor_si128(s, signBit);
        __m128i* to = reinterpret_cast<__m128i*>(work + k);
        _mm_storeu_si128(to, _mm_unpacklo_epi32(position, u));  // little-endian: position low, bits high
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(position, u));
        position = _mm_add_epi32(position, _mm_set1_epi32(4));
    }
    alignas(16) uint32_t lows[4], highs[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), _mm_xor_si128(lowest, signBit));
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), _mm_xor_si128(highest, signBit));
    for (int q = 0; q < 4; ++q) {
        low = lows[q] < low ? lows[q] : low;
        high = highs[q] > high ? highs[q] : high;
    }
    number = _mm_movemask_ps(unordered) == 0;
#endif
    for (; k < count; ++k) {
        number &= keys[k] == keys[k];
        const uint32_t u = OrderedBits(keys[k]);
        low = u < low ? u : low;
        high = u > high ? u : high;
        work[k] = (static_cast<uint64_t>(u) << 32) | static_cast<uint32_t>(k);
    }
    return number;
}

// Sorts the positions 0..count-1 (count <= 65536) by ascending key, stably. Each entry of the result
// holds the key's ordered bits, less the smallest of them, in its high 32 bits and the position in
// its low 16 bits, so entries with equal high halves are keys that compare equal. Uses `work` and
// `spare` (count entries each) and `histogram` (HistogramEntries counts), and returns the one of
// `work` and `spare` that holds the result, or nullptr when a key is not a number (such keys have
// no place in an ascending order). Nothing static: each thread passes its own storage.
inline const uint64_t* SortPositions(const float* keys, int count, uint64_t* work, uint64_t* spare,
                                     uint32_t* histogram) {
    uint32_t low, high;
    if (!TakeKeys(keys, count, work, low, high)) return nullptr;
    const uint32_t range = high - low;
    const int bits = range == 0 ? 0 : 32 - __builtin_clz(range);
    if (bits == 0) {
        for (int k = 0; k < count; ++k) work[k] = static_cast<uint32_t>(k);
        return work;
    }

    // Least significant digit first, as few passes of at most 12 bits as cover the spread of the
    // keys, digits as even as possible; every pass is stable, so the last leaves the exact order
    // whatever the keys (no pass that depends on how they cluster). The counts of every pass come
    // from one reading of the keys, taken less the smallest; the first pass takes the entries less
    // the smallest as it moves them.
    const int passes = (bits + 11) / 12;
    const int digitBits = (bits + passes - 1) / passes;
    const uint32_t digitMask = (1u << digitBits) - 1;
    const int buckets = 1 << digitBits;
    std::memset(histogram, 0, sizeof(uint32_t) * static_cast<size_t>(passes) * buckets);
    if (passes == 1) {
        CountDigits<1>(work, count, low, digitBits, digitMask, histogram, buckets);
    } else if (passes == 2) {
        CountDigits<2>(work, count, low, digitBits, digitMask, histogram, buckets);
    } else {
        CountDigits<3>(work, count, low, digitBits, digitMask, histogram, buckets);
    }
    const uint64_t base = static_cast<uint64_t>(low) << 32;
    uint64_t* from = work;
    uint64_t* to = spare;
    for (int p = 0; p < passes; ++p) {
        uint32_t* start = histogram + p * buckets;
        uint32_t sum = 0;
        for (int b = 0; b < buckets; ++b) {
            const uint32_t n = start[b];
            start[b] = sum;
            sum += n;
        }
        const int shift = 32 + p * digitBits;
        const uint64_t less = p == 0 ? base : 0;
        for (int k = 0; k < count; ++k) {
            const uint64_t e = from[k] - less;
            to[start[(e >> shift) & digitMask]++] = e;
        }
        uint64_t* t = from;
        from = to;
        to = t;
    }
    return from;
}

}  // namespace depth_radix
