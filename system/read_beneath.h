// Names opened beneath one folder's descriptor: the importer's process reads the model it was
// handed and the files beneath the model's folder, judged by the kernel, never by a path checked
// first and opened after.
#pragma once

#include <string>

// From now on, in this process, the files of system/files.h open `model` as the descriptor modelFd
// (read with an offset of each opening's own, never opened again by name) and every other name as
// a path beneath folderFd: a name must be the text `folder` (the model's folder as the model's name
// gives it, "" for the working folder) followed by a path that stays beneath it, links
// included. Anything else is outside (OpenProblem::Outside).
void ReadBeneath(int folderFd, const std::string& folder, int modelFd, const std::string& model);

// True once ReadBeneath has been called.
bool ReadingBeneath();

// The model's descriptor when name is the model, else -1.
int ModelDescriptor(const std::string& name);

// Opens name (flags as for openat, read only) beneath the folder: the descriptor, or -1 with errno
// set (EXDEV for a name outside the folder). Uses openat2 with RESOLVE_BENEATH and
// RESOLVE_NO_MAGICLINKS; where the kernel lacks it (or refuses it), walks the path one part at a
// time with openat, refusing every symbolic link and every ".." that would leave the folder.
int OpenBeneath(const std::string& name, int flags);
