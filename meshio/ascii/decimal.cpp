// Coordinate words: the grammar check and the locale-free, correctly rounded conversion.
#include "meshio/ascii/decimal.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Index just past a run of digits starting at i; i itself when there is none.
size_t SkipDigits(const std::string& s, size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

bool WellFormed(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t j = SkipDigits(s, i);
    if (j == i) return false;  // digits must come first: '.5', '+' and '' are not numbers
    if (j < s.size() && s[j] == '.') {
        const size_t k = SkipDigits(s, j + 1);
        if (k == j + 1) return false;  // a point needs fraction digits: '1.' is not a number
        j = k;
    }
    if (j < s.size() && s[j] == 'E') {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        const size_t m = SkipDigits(s, k);
        if (m == k) return false;  // an exponent needs digits: '1E' is not a number
        j = m;
    }
    return j == s.size();
}

// For a well-formed number without its sign whose digits are not all zero: true when its value is
// at least 1 (the first significant digit stands before the point once the exponent is applied).
bool AtLeastOne(const char* first, const char* last) {
    long long position = 0;  // decimal exponent of the first significant digit, plus one
    bool found = false, fraction = false;
    const char* p = first;
    for (; p != last && *p != 'E'; ++p) {
        if (*p == '.') {
            fraction = true;
        } else if (!found) {
            if (*p != '0') found = true;
            if (found && !fraction) ++position;
            if (!found && fraction) --position;
        } else if (!fraction) {
            ++position;
        }
    }
    long long exponent = 0;
    if (p != last) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        for (; p != last; ++p) {
            exponent = exponent * 10 + (*p - '0');
            if (exponent > 1000000000LL) break;  // far beyond any range: the sign alone decides
        }
        if (negative) exponent = -exponent;
    }
    return position + exponent > 0;
}

}  // namespace

bool FitsSingle(long double v) {
    // The largest single is (2 - 2^-23) * 2^127; from (2 - 2^-24) * 2^127 on, rounding gives infinity.
    static const long double overflowAt = std::ldexp(2.0L - std::ldexp(1.0L, -24), 127);
    return std::fabs(v) < overflowAt;
}

bool DecimalToSingle(const std::string& word, float& value) {
    if (!WellFormed(word)) return false;
    const char* first = word.data();
    const char* last = first + word.size();
    bool negative = false;
    if (*first == '+' || *first == '-') negative = *first++ == '-';  // from_chars takes no '+'
    float magnitude = 0.0f;
#if defined(__cpp_lib_to_chars) && !defined(VELARO_DECIMAL_STRTOF)
    // from_chars reads the C grammar whatever the locale and rounds correctly. It reports a value
    // that overflows, and one that underflows to zero, as out of range.
    const std::from_chars_result result = std::from_chars(first, last, magnitude);
    if (result.ptr != last) return false;
    const bool outOfRange = result.ec == std::errc::result_out_of_range;
    if (!outOfRange && result.ec != std::errc()) return false;
#else
    // A C++ library without from_chars for floats (the browser's; VELARO_DECIMAL_STRTOF chooses this
    // path elsewhere, for its tests): strtof, which rounds correctly
    // too, and whose C library knows the C locale only. Out of range as from_chars says it:
    // infinity, or zero from a word that is not zero (a subnormal result is a value).
    char* end = nullptr;
    errno = 0;
    magnitude = std::strtof(first, &end);
    if (end != last) return false;
    const bool outOfRange = std::isinf(magnitude) || (magnitude == 0.0f && errno == ERANGE);
#endif
    if (outOfRange) {
        // Too small for a single: rounds to a zero of the word's sign. Too large: not a single.
        if (AtLeastOne(first, last)) return false;
        magnitude = 0.0f;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}
