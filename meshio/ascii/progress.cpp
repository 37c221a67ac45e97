// The reader's running percentage.
#include "meshio/ascii/progress.h"

float PercentFactor(uint32_t size) {
    const float s = static_cast<float>(size);  // the size as a single (rounded above 2^24)
    if (s == 0.0f) return 0.0f;
    return static_cast<float>(100.0L / s);
}

long double PercentLeft(int32_t count, float factor) {
    return 100.0L - static_cast<long double>(count) * factor;
}
