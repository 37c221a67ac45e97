// Watching one file through inotify on its folder: editors often save by writing a new file and
// renaming it over the old one, which a watch on the file itself would lose.
#include "system/file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
// A change is told once the file has been quiet this long, so that a save in several writes is read once.
constexpr auto QuietTime = std::chrono::milliseconds(150);

int watchFd = -1;
std::string watchedName;  // the file's name inside its folder
bool pending = false;
Clock::time_point lastEvent;

// Reads every waiting event; true when one of them is about the watched name.
bool TakeEvents() {
    bool about = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(watchFd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && watchedName == event->name) about = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return about;
}

}  // namespace

bool WatchFile(const std::string& path, std::string& reason) {
    StopWatchingFile();
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    watchedName = slash == std::string::npos ? path : path.substr(slash + 1);
    watchFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (::inotify_add_watch(watchFd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ATTRIB) < 0) {
        reason = std::strerror(errno);
        StopWatchingFile();
        return false;
    }
    return true;
}

void StopWatchingFile() {
    if (watchFd >= 0) ::close(watchFd);
    watchFd = -1;
    pending = false;
}

bool WatchedFileChanged() {
    if (watchFd < 0) return false;
    const Clock::time_point now = Clock::now();
    if (TakeEvents()) {
        pending = true;
        lastEvent = now;
    }
    if (!pending || now - lastEvent < QuietTime) return false;
    pending = false;
    return true;
}
