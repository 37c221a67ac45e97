// In the page the files live in the page's memory: there is no disk to sync them to.
#include "system/sync_files.h"

bool SyncFilesBeside(const std::string&, std::string&) { return true; }
