// The span store of the fillers: exactly the span's cells change, at every length and place in a row,
// at the frame's last bytes too (a frame of exactly 64,000 bytes, so the sanitizer sees any overrun).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/span_store.h"
#include "platform/video.h"

namespace {

TEST(SpanStore, SetsExactlyTheCellsOfTheSpan) {
    std::vector<uint8_t> frame(ScreenBytes);
    std::vector<uint8_t> want(ScreenBytes);
    for (int i = 0; i < ScreenBytes; ++i) frame[i] = want[i] = static_cast<uint8_t>(i * 7 + 3);
    // The first rows, a middle row and the last rows; every span start and length up to 40 bytes,
    // then some of every length up to the whole row.
    for (const int y : {0, 1, 100, 198, 199}) {
        for (const int which : {0, 1, 2}) {
            const uint64_t cells = which == 0 ? ~0ull : which == 1 ? span_store::EvenCells(y) : ~span_store::EvenCells(y);
            const uint8_t colour = static_cast<uint8_t>(200 + which + y);
            const auto check = [&](int left, int right) {
                const int first = y * ScreenWidth + left, last = y * ScreenWidth + right;
                span_store::StoreSpan(frame.data(), first, last, colour, cells);
                for (int x = left; x <= right; ++x) {
                    const bool cell = which == 0 || ((x + y) % 2 == 0) == (which == 1);
                    if (cell) want[y * ScreenWidth + x] = colour;
                }
                ASSERT_EQ(want, frame) << "row " << y << " cells " << which << " span " << left << ".." << right;
            };
            for (int left = 0; left < ScreenWidth; ++left)
                for (int right = left; right < ScreenWidth && right < left + 40; ++right) check(left, right);
            for (int left = 0; left < ScreenWidth; left += 13)
                for (int right = left; right < ScreenWidth; right += 7) check(left, right);
            check(0, ScreenWidth - 1);
        }
    }
}

}  // namespace
