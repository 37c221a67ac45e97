// The reader's running percentage: the share of the file's bytes not yet accounted for.
#pragma once

#include <cstdint>

// 100 / S rounded to single, S being the size rounded to single; 0 for an empty file.
float PercentFactor(uint32_t size);

// 100 - count x factor, in extended precision.
long double PercentLeft(int32_t count, float factor);
