// A radix sort of float sort keys by their bits, the fast path of the depth sort.
#pragma once

#include <cstdint>
#include <cstring>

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

// Sorts the positions 0..count-1 (count <= 65536) by ascending key, stably. Each entry of the result
// holds the key's ordered bits, less the smallest of them, in its high 32 bits and the position in
// its low 16 bits, so entries with equal high halves are keys that compare equal. Uses `work` and
// `spare` (count entries each) and `histogram` (HistogramEntries counts), and returns the one of
// `work` and `spare` that holds the result, or nullptr when a key is not a number (such keys have
// no place in an ascending order). Nothing static: each thread passes its own storage.
inline const uint64_t* SortPositions(const float* keys, int count, uint64_t* work, uint64_t* spare,
                                     uint32_t* histogram) {
    uint32_t low = ~0u, high = 0;
    bool number = true;
    for (int k = 0; k < count; ++k) {
        number &= keys[k] == keys[k];
        const uint32_t u = OrderedBits(keys[k]);
        low = u < low ? u : low;
        high = u > high ? u : high;
        work[k] = (static_cast<uint64_t>(u) << 32) | static_cast<uint32_t>(k);
    }
    if (!number) return nullptr;
    const uint32_t range = high - low;
    const int bits = range == 0 ? 0 : 32 - __builtin_clz(range);
    if (bits == 0) {
        for (int k = 0; k < count; ++k) work[k] = static_cast<uint32_t>(k);
        return work;
    }

    // Least significant digit first, as few passes of at most 12 bits as cover the spread of the
    // keys, digits as even as possible; every pass is stable, so the last leaves the exact order
    // whatever the keys (no pass that depends on how they cluster). The counts of every pass come
    // from one reading of the keys, taken less the smallest.
    const int passes = (bits + 11) / 12;
    const int digitBits = (bits + passes - 1) / passes;
    const uint32_t digitMask = (1u << digitBits) - 1;
    const int buckets = 1 << digitBits;
    std::memset(histogram, 0, sizeof(uint32_t) * static_cast<size_t>(passes) * buckets);
    const uint64_t base = static_cast<uint64_t>(low) << 32;
    for (int k = 0; k < count; ++k) {
        const uint64_t e = work[k] - base;
        work[k] = e;
        const uint32_t u = static_cast<uint32_t>(e >> 32);
        for (int p = 0; p < passes; ++p) ++histogram[p * buckets + ((u >> (p * digitBits)) & digitMask)];
    }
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
        for (int k = 0; k < count; ++k) {
            const uint64_t e = from[k];
            to[start[(e >> shift) & digitMask]++] = e;
        }
        uint64_t* t = from;
        from = to;
        to = t;
    }
    return from;
}

}  // namespace depth_radix
