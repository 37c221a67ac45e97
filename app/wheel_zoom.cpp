// What a notch of the mouse wheel does to the view: the distance changed by a fixed share.
#include "app/viewer.h"

float WheelDistance(float distance, int notches) {
    long double d = distance;
    if (notches > 0) {
        // Nearer: a distance already below the least stays (the keys may have put it there).
        if (d <= MinWheelDistance) return distance;
        for (; notches > 0 && d > MinWheelDistance; --notches) d *= 1.0L - WheelShare;
        if (d < MinWheelDistance) d = MinWheelDistance;
    } else if (notches < 0) {
        // Farther: from the least distance at the nearest.
        if (d < MinWheelDistance) d = MinWheelDistance;
        for (; notches < 0 && d < MaxWheelDistance; ++notches) d /= 1.0L - WheelShare;
        if (d > MaxWheelDistance) d = MaxWheelDistance;
    }
    return static_cast<float>(d);
}
