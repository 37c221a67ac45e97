// Fixed notation from the exact binary value: value = m x 2^e, so value x 10^d is an integer quotient
// and a remainder that decide the rounding exactly. Values out of that reach go to snprintf.
#include "machine/fixed_format.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::size_t Fallback(char* out, long double value, int width, int decimals) {
    const int n = std::snprintf(out, 96, "%*.*Lf", width, decimals, value);
    return n < 0 ? 0 : (n > 95 ? 95 : static_cast<std::size_t>(n));
}

}  // namespace

#if !defined(__SIZEOF_INT128__) || LDBL_MANT_DIG != 64
// Without 128-bit integers or the x87 extended format, printf writes every value.
std::size_t FormatFixed(char* out, long double value, int width, int decimals) {
    return Fallback(out, value, width, decimals);
}
#else
namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int MaxDecimals = 9;
constexpr uint64_t Powers[MaxDecimals + 1] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};

// Decimal digits of v, at least `minimum` of them, written backwards ending at end; returns the start.
char* DigitsBackward(char* end, U128 v, int minimum) {
    int count = 0;
    for (uint64_t small; (small = static_cast<uint64_t>(v)) == v;) {  // 64-bit steps when it fits
        while (small != 0 || count < minimum) {
            *--end = static_cast<char>('0' + static_cast<int>(small % 10));
            small /= 10;
            ++count;
        }
        return end;
    }
    while (v != 0 || count < minimum) {
        *--end = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
        ++count;
    }
    return end;
}

}  // namespace

std::size_t FormatFixed(char* out, long double value, int width, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > MaxDecimals || width < 0 || width > 60)
        return Fallback(out, value, width, decimals);
    const bool negative = std::signbit(value);
    // The significand and exponent of the x87 extended format: 64 bits with the integer bit, and
    // 15 bits of exponent biased by 16383.
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    uint64_t m;
    std::memcpy(&m, bytes, 8);
    const int biased = (bytes[8] | (bytes[9] & 0x7F) << 8);
    const int e = (biased == 0 ? 1 : biased) - 16383 - 63;  // value = m x 2^e
    const U128 scaled = static_cast<U128>(m) * Powers[decimals];  // below 2^94
    U128 q;
    if (e >= 0) {
        if (e > 33) return Fallback(out, value, width, decimals);
        q = scaled << e;
    } else if (-e >= 128) {
        q = 0;  // below 2^-34: rounds to zero at every allowed number of decimals
    } else {
        const int s = -e;
        q = scaled >> s;
        const U128 r = scaled & ((static_cast<U128>(1) << s) - 1);
        const U128 half = static_cast<U128>(1) << (s - 1);
        if (r > half || (r == half && (q & 1) != 0)) ++q;
    }
    char digits[64];
    char* end = digits + sizeof digits;
    char* p = end;
    const uint64_t power = Powers[decimals];
    const bool small = static_cast<uint64_t>(q) == q;
    const U128 whole = small ? static_cast<uint64_t>(q) / power : q / power;
    if (decimals > 0) {
        p = DigitsBackward(p, small ? static_cast<uint64_t>(q) % power : static_cast<uint64_t>(q % power), decimals);
        *--p = '.';
    }
    p = DigitsBackward(p, whole, 1);
    if (negative) *--p = '-';
    const std::size_t length = static_cast<std::size_t>(end - p);
    const std::size_t pad = static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, p, length);
    out[pad + length] = '\0';
    return pad + length;
}
#endif
