// The CPU's integer rules, kept once: truncation of reals and 32-bit wrapping arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncation toward zero to a signed 32-bit integer, as the coprocessor's FIST with chop does:
// a NaN or a value outside the int32 range gives INT32_MIN, the "integer indefinite".
inline int32_t TruncToInt32(long double v) {
    if (!(v > -2147483649.0L && v < 2147483648.0L)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// 32-bit two's-complement arithmetic that wraps, without signed overflow.
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Division truncating toward zero; INT32_MIN / -1 wraps to INT32_MIN. b must not be 0.
inline int32_t WrapDiv(int32_t a, int32_t b) {
    if (b == -1) return WrapSub(0, a);
    return a / b;
}
