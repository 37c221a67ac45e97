// Closes a platform input file when its owner goes: for std::unique_ptr<InputFile, InputCloser>.
#pragma once

#include "system/files.h"

struct InputCloser {
    void operator()(InputFile* file) const { CloseInputFile(file); }
};
