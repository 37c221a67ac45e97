// Renaming without replacing in the browser: its file system lives in this page alone, so nothing
// else can make the name between the look and the rename, and it has neither renameat2 nor links.
#include "system/rename_no_replace.h"

#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

bool RenameNoReplace(const std::string& from, const std::string& to) {
    struct stat existing;
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}
