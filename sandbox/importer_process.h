// The importer's program on both sides: where the viewer finds it, the descriptors it is handed,
// and its own start (adopting them and confining itself).
#pragma once

#include <string>

#include "sandbox/isolated.h"

// The descriptors the program gets: its pipe, the model, the model's folder.
constexpr int ImporterPipe = 3, ImporterModel = 4, ImporterFolder = 5;

// The program beside this executable: lib/velaro/velaro-import in its folder (the build tree) or
// in the folder above (an installed tree: bin/ and lib/velaro/; the tests' folders of the build
// tree), or with `direct` its twin velaro-import-direct, which has the direct readers alone (no
// assimp to load). Found through this executable's own path, never through PATH or the
// environment. "" when there is none. The page has one module for both.
std::string ImporterProgram(bool direct = false);

// In the program, first: takes its descriptors, confines itself to reading beneath the folder
// (sandbox/confinement.h) and reads `model` (the name the viewer gave, whose folder part is
// `folder`) as its descriptor from then on. send writes to the pipe. False with the reason, which
// has been sent as well.
bool StartImporter(const std::string& model, const std::string& folder, SendToParent& send, std::string& reason);
