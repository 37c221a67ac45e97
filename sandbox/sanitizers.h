// Whether this build runs under the sanitizers, for the importer's process to make room for them.
#pragma once

// The address sanitizer maps terabytes of shadow memory: under it no address-space limit can hold.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitized = true;
#else
constexpr bool AddressSanitized = false;
#endif
#else
constexpr bool AddressSanitized = false;
#endif

// Any sanitizer (a VELARO_SANITIZE build, or the fuzzers' address sanitizer): its reports go to
// standard error, which the importer's process then keeps.
#if defined(VELARO_SANITIZED)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = AddressSanitized;
#endif
