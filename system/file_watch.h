// Watching one file for changes, for the window's --watch (inotify; the browser has nothing to watch).
#pragma once

#include <string>

// Watches the folder of path for the file being written, replaced (an editor's rename), created or
// moved there; false with the reason when the watch cannot be set up. Replaces an earlier watch.
bool WatchFile(const std::string& path, std::string& reason);
void StopWatchingFile();
// True once the file has changed since the last call (never waits). A burst of changes (a save that
// writes in several steps) counts once when it has ended: a change is told only once no event has
// come for a short while.
bool WatchedFileChanged();
