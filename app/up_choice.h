// The up axis a file is shown by: --up, else the one remembered for the file, else the file's own;
// and F4, which turns the file shown to the next axis and remembers the choice.
#pragma once

#include <cstdint>
#include <string>

#include "meshio/load_mesh.h"  // UpAxis

// The axis F4 turns to from `up` for a file whose own axis is `own`: the order +Y, +Z, -Y, -Z, +X, -X
// with the file's own axis taken to its head, round again after the last. A y-up model in a z-up
// format (a 3DS file made for OpenGL) then stands after one key, as a z-up model in a y-up format
// does. File (for either) is taken as +Y.
UpAxis NextUpAxis(UpAxis up, UpAxis own);
// "+X", "-X", "+Y", "-Y", "+Z", "-Z"; "" for File.
const char* UpAxisName(UpAxis up);

// The axis an imported file is read by (the loader's UpAxisChoice): F4's choice for it in this run,
// else `asked` (--up), else the one remembered in the state folder for its path and size, else File
// (its own). A store that cannot be read is passed over with one line on standard error, once a run.
UpAxis ChooseUpAxis(const std::string& path, std::uint64_t bytes, UpAxis asked);

// After a file was read: what F4 needs of it (all empty for the ASCII reader's files, the box scene
// or a file that showed nothing).
void NoteShownFile(const MeshLoad& load);

// F4: the imported file shown is read again turned to the next axis, and the choice is remembered
// for the file (coming round to the file's own axis forgets it), with a notice naming the axis and
// the same line on standard error. For the ASCII reader's files and the box scene only a notice:
// the up axis is for imported files. True when a scene was built anew.
bool TurnToNextUpAxis();
