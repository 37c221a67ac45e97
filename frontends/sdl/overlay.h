// Text the window draws over the picture, never into the frame: notices for a few seconds, and the
// help page (inside the window backend only).
#pragma once

#include <SDL.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "machine/picture_layout.h"

class WindowOverlay {
public:
    using Clock = std::chrono::steady_clock;

    // How long a notice stays once the window has shown it, and how many are kept at once.
    static constexpr std::chrono::milliseconds NoticeTime{4000};
    static constexpr size_t MostNotices = 4;

    // A message line (UTF-8) to show at the bottom of the picture; the oldest goes when more come.
    void AddNotice(const std::string& text);
    // The help page over the picture (UTF-8 lines), or none (empty).
    void SetHelp(std::vector<std::string> lines) { help_ = std::move(lines); }
    bool HelpShown() const { return !help_.empty(); }

    // Drops the notices whose time is over; true when what is drawn has changed since the last Draw.
    bool Expire(Clock::time_point now);
    // Draws the help and the notices over the picture area; starts the time of notices not shown yet.
    void Draw(SDL_Renderer* renderer, const PictureArea& picture, Clock::time_point now);

private:
    struct Notice {
        std::string text;  // code page 437
        bool shown = false;
        Clock::time_point until;
    };
    std::deque<Notice> notices_;
    std::vector<std::string> help_;
    bool changed_ = true;
};
