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

// Sorts the positions 0..count-1 (count <= 65536) by ascending key, stably. Each entry of the result
// holds the key's ordered bits, less the smallest of them, in its high 32 bits and the position in
// its low 16 bits, so entries with equal high halves are keys that compare equal. Uses `work` and
// `spare` (count entries each) and returns the one that holds the result, or nullptr when a key is
// not a number (such keys have no place in an ascending order).
inline const uint64_t* SortPositions(const float* keys, int count, uint64_t* work, uint64_t* spare) {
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
    const uint64_t base = static_cast<uint64_t>(low) << 32;
    for (int k = 0; k < count; ++k) work[k] -= base;
    if (bits == 0) return work;

    // Usually one pass on the top 11 bits of the spread puts every key within a few places of its
    // rank, and an insertion sort finishes the order; when many keys share a bucket, that could take
    // long, and passes on all the bits serve instead (`work` still holds the keys as they were).
    {
        constexpr int TopBits = 11, MostInBucket = 32;
        const int shift = 32 + (bits > TopBits ? bits - TopBits : 0);
        static uint32_t start[1 << TopBits];
        std::memset(start, 0, sizeof start);
        for (int k = 0; k < count; ++k) ++start[work[k] >> shift];
        uint32_t sum = 0, most = 0;
        for (uint32_t& b : start) {
            const uint32_t n = b;
            most = n > most ? n : most;
            b = sum;
            sum += n;
        }
        if (most <= MostInBucket) {
            for (int k = 0; k < count; ++k) spare[start[work[k] >> shift]++] = work[k];
            for (int k = 1; k < count; ++k) {
                const uint64_t e = spare[k];
                int at = k;
                for (; at > 0 && spare[at - 1] > e; --at) spare[at] = spare[at - 1];
                spare[at] = e;
            }
            return spare;
        }
    }

    // As few passes of at most 12 bits as cover the spread of the keys, digits as even as possible.
    const int passes = (bits + 11) / 12;
    const int digitBits = (bits + passes - 1) / passes;
    const uint32_t digitMask = (1u << digitBits) - 1;
    const int buckets = 1 << digitBits;
    static uint32_t histogram[3][1 << 12];
    for (int p = 0; p < passes; ++p) std::memset(histogram[p], 0, sizeof(uint32_t) * buckets);
    for (int k = 0; k < count; ++k) {
        const uint32_t u = static_cast<uint32_t>(work[k] >> 32);
        for (int p = 0; p < passes; ++p) ++histogram[p][(u >> (p * digitBits)) & digitMask];
    }
    uint64_t* from = work;
    uint64_t* to = spare;
    for (int p = 0; p < passes; ++p) {
        uint32_t* start = histogram[p];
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
