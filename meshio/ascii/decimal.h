// Conversion of a coordinate word: the decimal real grammar, correctly rounded to a single.
#pragma once

#include <string>

// True when the whole word is [sign]digits[.digits][E[sign]digits] (sign + or -, E upper case)
// and its value, correctly rounded to a single, is finite; value then holds it. A value too small
// for a single rounds to zero as usual. False for anything else (value unchanged). Independent of
// the locale.
bool DecimalToSingle(const std::string& word, float& value);

// True when v, rounded to single, is finite (|v| below the halfway point from the largest single
// to 2^128); NaN fails.
bool FitsSingle(long double v);
