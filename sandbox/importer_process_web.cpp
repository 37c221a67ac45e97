// The browser has no programs to start: the page imports in its frame (isolated_web.cpp).
#include "sandbox/importer_process.h"

std::string ImporterProgram() { return ""; }
