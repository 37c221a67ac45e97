// The depth sort: the order of the faces by their keys, ties split as the quicksort's exchanges leave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "mesh/store.h"
#include "tests/support/engine_reset.h"
#include "tests/support/reference_render.h"
#include "view/depth_radix.h"
#include "view/depth_sort.h"

namespace {

class DepthSort : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }
};

void RunSortFaces(const std::vector<float>& keys, std::vector<float>& sortedKeys, std::vector<uint16_t>& order) {
    FaceCount = static_cast<int16_t>(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        FaceDepth[k] = keys[k];
        FaceOrder[k] = static_cast<uint16_t>(k + 1);
    }
    SortFaces();
    sortedKeys.assign(FaceDepth, FaceDepth + keys.size());
    order.assign(FaceOrder, FaceOrder + keys.size());
}

TEST_F(DepthSort, SplitsEqualKeysAsItsExchangesLeaveThem) {
    // Worked by hand from the exchanges; a stable sort would give other orders.
    struct Case {
        std::vector<float> keys;
        std::vector<uint16_t> order;
    } cases[] = {
        {{1, 1, 1, 1}, {3, 4, 1, 2}},
        {{1, 1, 1, 1, 1}, {4, 5, 3, 1, 2}},
        {{2, 1, 2, 1, 2}, {4, 2, 5, 1, 3}},
        {{3, 1, 2}, {2, 3, 1}},
        {{5}, {1}},
        {{2, 1}, {2, 1}},
        {{1, 1}, {2, 1}},
        {{0.0f, -0.0f, 0.0f}, {3, 2, 1}},  // negative zero equals zero
    };
    for (const Case& c : cases) {
        std::vector<float> keys;
        std::vector<uint16_t> order;
        RunSortFaces(c.keys, keys, order);
        EXPECT_EQ(c.order, order) << c.keys.size();
    }
}

TEST_F(DepthSort, AgreesWithTheQuicksortAsWritten) {
    std::mt19937 random(77);
    for (int run = 0; run < 400; ++run) {
        const int n = run < 100 ? 1 + static_cast<int>(random() % 60) : 1 + static_cast<int>(random() % MaxItems);
        std::vector<float> keys(n);
        const int kind = run % 8;
        const int period = 1 + static_cast<int>(random() % 80);
        for (int k = 0; k < n; ++k) {
            switch (kind) {
                case 0: keys[k] = static_cast<float>(random() % 8); break;  // many ties
                case 1: keys[k] = std::ldexp(static_cast<float>(random() % 100000), -10); break;
                case 2: keys[k] = static_cast<float>(k % 13) * (k % 2 ? 1 : -1); break;
                case 3: keys[k] = static_cast<float>(run % 2 ? k : n - k); break;  // already ordered
                case 4: keys[k] = static_cast<float>(k < n / 2 ? k : n - k); break;  // rising, then falling
                case 5: keys[k] = static_cast<float>(k % period); break;             // sawtooth, long runs
                case 6: keys[k] = static_cast<float>((k / period) % 3); break;       // long blocks of ties
                default:  // some keys not a number, as an eye-plane vertex gives
                    keys[k] = random() % 10 == 0 ? std::nanf("") : static_cast<float>(random() % 50);
            }
        }
        std::vector<float> wantKeys(1, 0.0f);
        wantKeys.insert(wantKeys.end(), keys.begin(), keys.end());
        std::vector<uint16_t> wantOrder(n + 1);
        for (int k = 1; k <= n; ++k) wantOrder[k] = static_cast<uint16_t>(k);
        ReferenceSort(wantKeys, wantOrder, 1, n);
        std::vector<float> gotKeys;
        std::vector<uint16_t> gotOrder;
        RunSortFaces(keys, gotKeys, gotOrder);
        ASSERT_EQ(std::vector<uint16_t>(wantOrder.begin() + 1, wantOrder.end()), gotOrder) << "run " << run;
        for (int k = 0; k < n; ++k) {
            const float w = wantKeys[k + 1], g = gotKeys[k];
            ASSERT_TRUE(w == g || (std::isnan(w) && std::isnan(g))) << "run " << run << " at " << k;
        }
    }
}

TEST_F(DepthSort, AgreesWithTheQuicksortOnEverySmallPattern) {
    // Every assignment of the values {not a number, -0, 0, 1, 2, 3} to up to six keys: all patterns
    // of ties, order and incomparable keys that a short range can meet.
    const float values[] = {std::nanf(""), -0.0f, 0.0f, 1.0f, 2.0f, 3.0f};
    for (int n = 2; n <= 6; ++n) {
        int total = 1;
        for (int k = 0; k < n; ++k) total *= 6;
        for (int code = 0; code < total; ++code) {
            std::vector<float> keys(n);
            for (int k = 0, c = code; k < n; ++k, c /= 6) keys[k] = values[c % 6];
            std::vector<float> wantKeys(1, 0.0f);
            wantKeys.insert(wantKeys.end(), keys.begin(), keys.end());
            std::vector<uint16_t> wantOrder(n + 1);
            for (int k = 1; k <= n; ++k) wantOrder[k] = static_cast<uint16_t>(k);
            ReferenceSort(wantKeys, wantOrder, 1, n);
            std::vector<float> gotKeys;
            std::vector<uint16_t> gotOrder;
            RunSortFaces(keys, gotKeys, gotOrder);
            ASSERT_EQ(std::vector<uint16_t>(wantOrder.begin() + 1, wantOrder.end()), gotOrder)
                << "n " << n << " pattern " << code;
        }
    }
}

// Keys of every spread the order may meet: mostly distinct (the ascending order is then unique),
// with a few repeated ones (their faces' order is what the quicksort's exchanges leave), compared
// with the quicksort as written, key bits included (a -0 and a 0 are equal keys, but not the same).
TEST_F(DepthSort, AgreesWithTheQuicksortOnDistinctAndFewRepeatedKeys) {
    std::mt19937 random(2026);
    const auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    const auto fromBits = [](uint32_t b) {
        float f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    };
    for (int run = 0; run < 240; ++run) {
        const int n = run % 3 == 0 ? MaxItems : 2 + static_cast<int>(random() % (MaxItems - 1));
        std::vector<float> keys;
        std::set<uint32_t> seen;
        const int spread = run % 6;
        while (static_cast<int>(keys.size()) < n) {
            float key = 0;
            switch (spread) {
                case 0: key = std::uniform_real_distribution<float>(7, 12)(random); break;  // a frame's sums
                case 1: key = fromBits(static_cast<uint32_t>(random())); break;  // any bits, both signs
                case 2:  // crowded, and one key far off: most share a bucket of the top bits
                    key = keys.empty() ? 1e30f : fromBits(0x41000000u + static_cast<uint32_t>(random() % 4000));
                    break;
                case 3: key = static_cast<float>(keys.size()) * (run % 2 ? 1.0f : -1.0f); break;  // ordered
                case 4: key = std::ldexp(static_cast<float>(random() % 1000) - 500, static_cast<int>(random() % 40) - 20);
                    break;
                default: key = random() % 50 == 0 ? std::numeric_limits<float>::infinity() * (random() % 2 ? 1 : -1)
                                                  : std::uniform_real_distribution<float>(-1e30f, 1e30f)(random);
            }
            if (std::isnan(key) || !seen.insert(bits(key + 0.0f)).second) continue;
            keys.push_back(key);
        }
        // Half the runs get a few repeated keys: copies of other keys, and a 0 next to a -0.
        if (run % 2 == 1) {
            const int repeats = 1 + static_cast<int>(random() % 5);
            for (int r = 0; r < repeats; ++r) keys[random() % n] = keys[random() % n];
            if (run % 4 == 1 && n >= 4) {
                keys[random() % n] = 0.0f;
                keys[random() % n] = -0.0f;
            }
        }
        std::vector<float> wantKeys(1, 0.0f);
        wantKeys.insert(wantKeys.end(), keys.begin(), keys.end());
        std::vector<uint16_t> wantOrder(n + 1);
        for (int k = 1; k <= n; ++k) wantOrder[k] = static_cast<uint16_t>(k);
        ReferenceSort(wantKeys, wantOrder, 1, n);
        std::vector<float> gotKeys;
        std::vector<uint16_t> gotOrder;
        RunSortFaces(keys, gotKeys, gotOrder);
        ASSERT_EQ(std::vector<uint16_t>(wantOrder.begin() + 1, wantOrder.end()), gotOrder) << "run " << run;
        for (int k = 0; k < n; ++k) ASSERT_EQ(bits(wantKeys[k + 1]), bits(gotKeys[k])) << "run " << run << " at " << k;
    }
}

// The radix passes alone: for keys of every spread (one, two and three passes, keys crowded in one
// place and one far off, all equal), the positions come out in ascending key order and, among equal
// keys, in ascending position, as a stable sort of the keys leaves them.
TEST_F(DepthSort, RadixPassesGiveTheStableOrder) {
    std::mt19937 random(99);
    std::vector<uint64_t> work(MaxItems), spare(MaxItems);
    std::vector<uint32_t> histogram(depth_radix::HistogramEntries);
    for (int run = 0; run < 120; ++run) {
        const int n = 1 + static_cast<int>(random() % MaxItems);
        std::vector<float> keys(n);
        const int kind = run % 6;
        for (int k = 0; k < n; ++k) {
            switch (kind) {
                case 0: keys[k] = 9.5f + static_cast<float>(random() % 2000) * 1e-6f; break;  // under 12 bits
                case 1: keys[k] = std::uniform_real_distribution<float>(7, 12)(random); break;  // two passes
                case 2: keys[k] = std::uniform_real_distribution<float>(-1e30f, 1e30f)(random); break;  // three
                case 3: keys[k] = k == 0 ? 1e30f : 8.0f + static_cast<float>(random() % 40) * 1e-6f; break;
                case 4: keys[k] = 3.0f; break;  // all equal
                default: keys[k] = static_cast<float>(random() % 7) * (random() % 2 ? 1.0f : -0.0f);  // ties, -0
            }
        }
        const uint64_t* ranked = depth_radix::SortPositions(keys.data(), n, work.data(), spare.data(), histogram.data());
        ASSERT_NE(nullptr, ranked);
        std::vector<int> want(n);
        for (int k = 0; k < n; ++k) want[k] = k;
        std::stable_sort(want.begin(), want.end(), [&](int a, int b) { return keys[a] < keys[b]; });
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(want[k], static_cast<int>(ranked[k] & 0xFFFF)) << "run " << run << " at " << k;
            if (k > 0) {
                ASSERT_EQ(keys[want[k]] == keys[want[k - 1]], (ranked[k] >> 32) == (ranked[k - 1] >> 32));
            }
        }
    }
    // A key that is not a number, at each place of nine keys (those read four at a time and the rest).
    for (int at = 0; at < 9; ++at) {
        std::vector<float> withNan = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        withNan[at] = std::nanf("");
        EXPECT_EQ(nullptr, depth_radix::SortPositions(withNan.data(), 9, work.data(), spare.data(), histogram.data()))
            << at;
    }
}

// A sort on tables and storage of its own (as a second thread makes) gives what SortFaces gives.
TEST_F(DepthSort, OwnStorageSortsAsTheEngineDoes) {
    std::mt19937 random(5);
    static const DepthSortStorage own = NewDepthSortStorage(MaxItems);  // kept, as a thread keeps its own
    std::vector<float> depth(MaxItems);
    std::vector<uint16_t> order(MaxItems);
    for (int run = 0; run < 40; ++run) {
        const int n = 2 + static_cast<int>(random() % (MaxItems - 1));
        std::vector<float> keys(n);
        for (int k = 0; k < n; ++k)
            keys[k] = run % 2 ? static_cast<float>(random() % 64) : std::uniform_real_distribution<float>(7, 12)(random);
        for (int k = 0; k < n; ++k) {
            depth[k] = keys[k];
            order[k] = static_cast<uint16_t>(k + 1);
        }
        SortFacesOf(order.data(), depth.data(), n, own);
        std::vector<float> gotKeys;
        std::vector<uint16_t> gotOrder;
        RunSortFaces(keys, gotKeys, gotOrder);
        ASSERT_EQ(gotOrder, std::vector<uint16_t>(order.begin(), order.begin() + n)) << run;
        ASSERT_EQ(gotKeys, std::vector<float>(depth.begin(), depth.begin() + n)) << run;
    }
}

// The order does not depend on what FaceOrder held before the sort: the faces travel with their keys.
TEST_F(DepthSort, CarriesTheFacesItIsGiven) {
    const std::vector<float> keys = {5, 1, 4, 2, 3, 2};
    FaceCount = static_cast<int16_t>(keys.size());
    const uint16_t given[] = {60, 10, 40, 20, 30, 25};
    for (size_t k = 0; k < keys.size(); ++k) {
        FaceDepth[k] = keys[k];
        FaceOrder[k] = given[k];
    }
    SortFaces();
    std::vector<float> wantKeys(1, 0.0f);
    wantKeys.insert(wantKeys.end(), keys.begin(), keys.end());
    std::vector<uint16_t> wantOrder(given, given + keys.size());
    wantOrder.insert(wantOrder.begin(), 0);
    ReferenceSort(wantKeys, wantOrder, 1, static_cast<int>(keys.size()));
    EXPECT_EQ(std::vector<uint16_t>(wantOrder.begin() + 1, wantOrder.end()),
              std::vector<uint16_t>(FaceOrder, FaceOrder + keys.size()));
}

}  // namespace
