// The mouse wheel's distance: a fixed share a notch, near and far alike, never to the object's centre.
#include <gtest/gtest.h>

#include "app/viewer.h"

namespace {

struct WheelCase {
    float distance;
    int notches;
    float expected;
};

const WheelCase Cases[] = {
    {60.0f, 1, 54.0f},                                // a tenth nearer
    {600.0f, 1, 540.0f},                              // far away a notch does as much on screen
    {54.0f, -1, static_cast<float>(54.0L / 0.9L)},    // back out: the same share
    {60.0f, 2, static_cast<float>(60.0L * 0.81L)},
    {60.0f, 40, 1.0f},                                // 40 notches stop at the least distance
    {1.0f, 5, 1.0f},
    {0.5f, 3, 0.5f},                                  // below it already (by the keys): stays
    {-20.0f, 1, -20.0f},
    {-20.0f, -1, static_cast<float>(1.0L / 0.9L)},    // farther from the least distance
    {59000.0f, -5, 60000.0f},
    {60.0f, 0, 60.0f},
};

TEST(WheelDistance, ChangesTheDistanceByAShareANotchAndStopsShortOfTheCentre) {
    for (const WheelCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " by " << c.notches);
        EXPECT_FLOAT_EQ(WheelDistance(c.distance, c.notches), c.expected);
    }
    // A notch in and a notch out come back to the distance.
    EXPECT_FLOAT_EQ(WheelDistance(WheelDistance(75.0f, 3), -3), 75.0f);
}

}  // namespace
