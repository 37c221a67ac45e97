// Giving a file a new name only where no file has that name yet (the screenshots' numbered names).
#pragma once

#include <string>

// Renames the file from to the name to unless a file (or a link, never followed) already has it:
// from is gone then. False with errno set (EEXIST when the name is taken), from left as it was.
bool RenameNoReplace(const std::string& from, const std::string& to);
