// Proportional shares of the tables' room.
#include "meshio/import/share_room.h"

#include <algorithm>
#include <numeric>

// Gives out whole parts first, then the leftover units by falling remainder: sizes 5, 3, 2 in room
// 7 come to 3.5, 2.1, 1.4, so 3, 2, 1, and the spare unit makes the first 4.
std::vector<size_t> ShareRoom(const std::vector<size_t>& sizes, size_t room) {
    long double total = 0;
    for (size_t size : sizes) total += size;
    // Past this return total is above zero, so the division below is sound even for room 0.
    if (total <= room) return sizes;
    std::vector<size_t> share(sizes.size());
    std::vector<long double> remainder(sizes.size());
    size_t given = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const long double exact = static_cast<long double>(sizes[i]) * room / total;
        share[i] = std::min(sizes[i], static_cast<size_t>(exact));
        remainder[i] = exact - share[i];
        given += share[i];
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so equal remainders favour the earlier mesh and the result is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return remainder[a] > remainder[b]; });
    for (size_t k = 0; k < order.size() && given < room; ++k) {
        if (share[order[k]] >= sizes[order[k]]) continue;
        ++share[order[k]];
        ++given;
    }
    return share;
}
