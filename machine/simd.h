// The one switch for the vector paths: SSE2 where the compiler targets it, unless the build is scalar.
#pragma once

// VELARO_SSE2 is 1 when the SSE2 paths are compiled (with <emmintrin.h> included), 0 otherwise.
// The CMake option VELARO_SCALAR defines VELARO_SCALAR, which leaves only the plain C++ paths, for
// any architecture; both give the same pixels and the same face order.
#if defined(__SSE2__) && !defined(VELARO_SCALAR)
#define VELARO_SSE2 1
#include <emmintrin.h>
#else
#define VELARO_SSE2 0
#endif

// VELARO_WIDE_MULTIPLY is 1 when the compiler offers 128-bit integers for the exact edge division.
#if defined(__SIZEOF_INT128__) && !defined(VELARO_SCALAR)
#define VELARO_WIDE_MULTIPLY 1
#else
#define VELARO_WIDE_MULTIPLY 0
#endif
