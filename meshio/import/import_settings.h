// The choices that shape every import, made once from the command line and passed to the loader.
#pragma once

#include <cstdint>
#include <string>

#include "meshio/import/up_axis.h"

// Asked for a file the importer reads, once it is open and before it is read: the up axis to read it
// by, given the file's path (every link followed; "" where the system cannot tell), its size in bytes
// and the axis asked for (ImportSettings::up).
using UpAxisChoice = UpAxis (*)(const std::string& path, std::uint64_t bytes, UpAxis asked);

// Whether the scene is scaled to fill the first view (--fit, --no-fit); by default files read
// through the importer are, 3D Studio ASCII files are not.
enum class FitChoice { Default, Fit, NoFit };

struct ImportSettings {
    FitChoice fit = FitChoice::Default;
    UpAxis up = UpAxis::File;  // --up: the file's up axis; File: its format's
    UpAxisChoice chooseUp = nullptr;  // when set, it decides the axis of each imported file
    // Seconds the importer may take for one file, processor time and on the clock (--import-limit);
    // 0: DefaultImportSeconds for the file's size.
    unsigned seconds = 0;
    // The machine's memory in bytes, which bounds the importer's address space (ImportAddressSpace);
    // 0: not known, no bound but the file's.
    unsigned long long machineMemory = 0;
};
