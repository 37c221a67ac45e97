// Reals in fixed notation, digit for digit as printf's "%*.*Lf" writes them, without its cost.
#pragma once

#include <cstddef>

// Writes value right-aligned in at least width characters with `decimals` decimals, correctly rounded
// (ties to even), into out (at least 96 bytes) and returns the length. The same text as
// snprintf(out, 96, "%*.*Lf", width, decimals, value).
std::size_t FormatFixed(char* out, long double value, int width, int decimals);
