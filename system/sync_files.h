// The end of a batch of files committed with FileSync::Later (system/atomic_file.h): one sync for all.
#pragma once

#include <string>

// Writes everything written so far to the file system holding path (a file or a folder) to the
// disk. False with the reason (the system's error text).
bool SyncFilesBeside(const std::string& path, std::string& reason);
