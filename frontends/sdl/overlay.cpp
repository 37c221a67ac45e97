// Notices and the help page drawn over the picture with the console's 8 x 8 font, on a dark band,
// into the window's output only: the frame and every saved picture stay as they are.
#include "frontends/sdl/overlay.h"
#include "frontends/sdl/sdl_calls.h"

#include <algorithm>

#include "machine/font8x8.h"
#include "frontends/sdl/keys.h"
#include "frontends/sdl/notice_wrap.h"

namespace {

// The pixels of a line of code page 437 text at (x, y), each font pixel a square of `size`.
void AddGlyphs(std::vector<SDL_Rect>& rects, const std::string& text, int x, int y, int size) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = FontGlyph(static_cast<uint8_t>(text[i]));
        for (int row = 0; row < 8; ++row)
            for (int bit = 0; bit < 8; ++bit)
                if (glyph[row] & (0x80 >> bit))
                    rects.push_back({x + (static_cast<int>(i) * 8 + bit) * size, y + row * size, size, size});
    }
}

struct Colour {
    Uint8 r, g, b;
};

// A band of text lines: the dark band, then the text on it.
void DrawBand(SDL_Renderer* renderer, const std::vector<std::string>& lines, int x, int y, int width, int size,
              Colour colour) {
    const int line = 10 * size;  // 8 pixels of glyph, 2 of space
    const SDL_Rect band{x, y, width, static_cast<int>(lines.size()) * line + 2 * size};
    sdl.SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    sdl.SetRenderDrawColor(renderer, 0, 0, 0, 208);
    sdl.RenderFillRect(renderer, &band);
    sdl.SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    std::vector<SDL_Rect> rects;
    for (size_t i = 0; i < lines.size(); ++i)
        AddGlyphs(rects, lines[i], x + 4 * size, y + 2 * size + static_cast<int>(i) * line, size);
    sdl.SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
    if (!rects.empty()) sdl.RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace

void WindowOverlay::AddNotice(const std::string& text) {
    if (notices_.size() == MostNotices) notices_.pop_front();
    notices_.push_back({TranslateText(text.c_str()), false, {}});
    changed_ = true;
}

bool WindowOverlay::Expire(Clock::time_point now) {
    while (!notices_.empty() && notices_.front().shown && now >= notices_.front().until) {
        notices_.pop_front();
        changed_ = true;
    }
    // A later notice may run out before an earlier one that came in a burst.
    for (auto it = notices_.begin(); it != notices_.end();) {
        if (it->shown && now >= it->until) {
            it = notices_.erase(it);
            changed_ = true;
        } else {
            ++it;
        }
    }
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

void WindowOverlay::Draw(SDL_Renderer* renderer, const PictureArea& picture, Clock::time_point now) {
    changed_ = false;
    if (help_.empty() && notices_.empty()) return;
    int size = std::max(1, picture.w / 480);
    auto columnsAt = [&](int s) { return static_cast<size_t>(std::max(8, (picture.w - 8 * s) / (8 * s))); };

    if (!help_.empty()) {
        // The help at the largest size whose lines fit the picture.
        for (; size > 1; --size) {
            size_t rows = 0;
            for (const std::string& l : help_) rows += WrapNoticeText(TranslateText(l.c_str()), columnsAt(size)).size();
            if (static_cast<int>(rows) * 10 * size + 2 * size <= picture.h) break;
        }
        std::vector<std::string> lines;
        for (const std::string& l : help_) {
            const std::vector<std::string> wrapped = WrapNoticeText(TranslateText(l.c_str()), columnsAt(size));
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        }
        DrawBand(renderer, lines, picture.x, picture.y, picture.w, size, {255, 255, 255});
    }

    std::vector<std::string> lines;
    for (Notice& notice : notices_) {
        if (!notice.shown) {
            notice.shown = true;
            notice.until = now + NoticeTime;
        }
        const std::vector<std::string> wrapped = WrapNoticeText(notice.text, columnsAt(size));
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    if (lines.empty()) return;
    const int height = static_cast<int>(lines.size()) * 10 * size + 2 * size;
    DrawBand(renderer, lines, picture.x, picture.y + picture.h - height, picture.w, size, {255, 255, 85});
}
