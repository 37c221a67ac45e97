// The up axes chosen for model files, kept between runs in the user's state folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The user's state folder for the viewer: $XDG_STATE_HOME/velaro, else $HOME/.local/state/velaro
// (an XDG_STATE_HOME that is not an absolute path is passed over); "" when neither is known.
std::string ViewerStateFolder();

// The store's file in that folder ("" when there is none).
std::string UpAxisStorePath();

// The most entries the store keeps; the oldest choice goes first when a new one would pass it.
constexpr size_t MostRememberedAxes = 1000;
// A store file longer than this is taken as damaged.
constexpr size_t MostUpAxisStoreBytes = 1 << 20;

// A file is known by its absolute path with every link followed (ModelFile::path) and its size in
// bytes: the same name holding another file (of another size) has no choice remembered.
//
// The axis remembered for the file (a name such as "+Z", as remembered), or "" when none is, the
// path is empty or there is no store. A store that cannot be read as one is passed over: `problem`
// then gets one line saying why ("PATH: line 3 is not an entry"); else it is left empty.
std::string RememberedUpAxis(const std::string& path, std::uint64_t bytes, std::string& problem);

// Remembers `axis` (a word of at most 8 characters, no blanks) for the file, or forgets the file's
// entry when axis is "" (the store's file is removed when no entry is left). The folder is made
// when missing; the store is written whole or not at all (system/atomic_file.h). A damaged store
// is replaced by one that holds this entry alone. False with the reason when it cannot be written.
bool RememberUpAxis(const std::string& path, std::uint64_t bytes, const std::string& axis, std::string& reason);
