// Watching a file in the browser: its files are the page's copies in memory, which nothing else can
// change, and there is no inotify to ask.
#include "system/file_watch.h"

bool WatchFile(const std::string&, std::string& reason) {
    reason = "the browser's files cannot be watched";
    return false;
}

void StopWatchingFile() {}

bool WatchedFileChanged() { return false; }
