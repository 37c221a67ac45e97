// Shares of the tables' room: small parts whole, a minimum for every other, the rest in proportion.
#include "mesh/share_room.h"

#include <algorithm>
#include <numeric>

namespace {

// Adds `room` to the shares of the parts listed, in proportion to want[i], rounded down, with what
// the rounding leaves given one each to the largest remainders (never past want[i]).
void AddInProportion(const std::vector<size_t>& parts, const std::vector<size_t>& want, size_t room,
                     std::vector<size_t>& share) {
    long double total = 0;
    for (size_t i : parts) total += want[i];
    if (total <= 0 || room == 0) return;
    std::vector<long double> remainder(share.size(), 0);
    size_t given = 0;
    for (size_t i : parts) {
        const long double exact = static_cast<long double>(want[i]) * room / total;
        const size_t whole = std::min(want[i], static_cast<size_t>(exact));
        share[i] += whole;
        remainder[i] = exact - whole;
        given += whole;
    }
    std::vector<size_t> order(parts);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return remainder[a] > remainder[b]; });
    for (size_t k = 0; k < order.size() && given < room; ++k) {
        ++share[order[k]];
        ++given;
    }
}

}  // namespace

std::vector<size_t> ShareRoom(const std::vector<size_t>& sizes, size_t room, size_t few) {
    long double total = 0;
    for (size_t size : sizes) total += size;
    if (total <= room) return sizes;
    std::vector<size_t> order;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] > 0) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] < sizes[b]; });
    std::vector<size_t> share(sizes.size(), 0);
    // The small parts, whole, while each fits in an even share of what is left.
    size_t left = room, k = 0;
    for (; k < order.size(); ++k) {
        const size_t size = sizes[order[k]];
        if (size > left / (order.size() - k)) break;
        share[order[k]] = size;
        left -= size;
    }
    const std::vector<size_t> rest(order.begin() + static_cast<std::ptrdiff_t>(k), order.end());
    if (rest.empty()) return share;
    // Every other part its minimum (each is larger than the even share, so larger than the minimum).
    const size_t least = std::min(few, left / rest.size());
    std::vector<size_t> beyond(sizes.size(), 0);
    for (size_t i : rest) {
        share[i] = least;
        beyond[i] = sizes[i] - least;
    }
    left -= least * rest.size();
    // When the room does not reach one for each, the largest parts get the last ones.
    if (least == 0 && few > 0) {
        std::vector<size_t> largest(rest);
        std::stable_sort(largest.begin(), largest.end(), [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
        for (size_t j = 0; j < largest.size() && left > 0; ++j, --left) ++share[largest[j]];
        return share;
    }
    AddInProportion(rest, beyond, left, share);
    return share;
}
