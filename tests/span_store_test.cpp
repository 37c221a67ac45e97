// The span store of the fillers: exactly the span's cells change, at every length and place in a row,
// at the frame's last bytes too (a frame of exactly 64,000 bytes, so the sanitizer sees any overrun).
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "display/span_store.h"
#include "machine/video.h"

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

#if VELARO_SSE2
// Four rows at a time, as the fillers store them: only the rows marked as drawn change, each in exactly
// the cells of its span, at every start and length up to 40 bytes, on rows whose blocks reach the
// frame's last byte, for every combination of drawn rows and every count of rows in the group.
TEST(SpanStore, StoresRowsOfAGroupExactly) {
    std::vector<uint8_t> frame(ScreenBytes);
    std::vector<uint8_t> want(ScreenBytes);
    for (int i = 0; i < ScreenBytes; ++i) frame[i] = want[i] = static_cast<uint8_t>(i * 5 + 1);
    const auto run = [&](auto which, int parity) {
        constexpr span_store::Cells cells = decltype(which)::value;
        for (const int y0 : {0, 1, 98, 196}) {
            for (int left = 0; left < ScreenWidth; left += 3) {
                for (int length = 1; length <= 40 && left + length <= ScreenWidth; ++length) {
                    const int rows = 1 + (left + length) % 4;
                    const int drawn = (left * 7 + length) % 16;
                    alignas(16) int32_t l[4], r[4], d[4];
                    for (int k = 0; k < 4; ++k) {
                        l[k] = left + (k == 2 ? 1 : 0);
                        r[k] = l[k] + length - 1 > ScreenWidth - 1 ? ScreenWidth - 1 : l[k] + length - 1;
                        d[k] = k < rows && (drawn >> k & 1) ? -1 : 0;
                        if (!d[k]) continue;
                        for (int x = l[k]; x <= r[k]; ++x)
                            if (parity < 0 || (x + y0 + k) % 2 == parity) want[(y0 + k) * ScreenWidth + x] = 9;
                    }
                    span_store::StoreRows<cells>(frame.data(), y0, rows,
                                                 _mm_load_si128(reinterpret_cast<const __m128i*>(l)),
                                                 _mm_load_si128(reinterpret_cast<const __m128i*>(r)),
                                                 _mm_load_si128(reinterpret_cast<const __m128i*>(d)), 9);
                    ASSERT_EQ(want, frame) << "rows from " << y0 << " span " << left << " length " << length;
                    for (int k = 0; k < 4; ++k)
                        for (int x = 0; x < ScreenWidth; ++x) {
                            const int i = (y0 + k) * ScreenWidth + x;
                            frame[i] = want[i] = static_cast<uint8_t>(i * 5 + 1);
                        }
                }
            }
        }
    };
    run(std::integral_constant<span_store::Cells, span_store::Cells::All>(), -1);
    run(std::integral_constant<span_store::Cells, span_store::Cells::Even>(), 0);
    run(std::integral_constant<span_store::Cells, span_store::Cells::Odd>(), 1);
}
#endif

}  // namespace
