// The browser has no programs to start: the page imports in its frame (isolated_web.cpp).
#include "sandbox/importer_process.h"

std::string ImporterProgram() { return ""; }

bool StartImporter(const std::string&, const std::string&, SendToParent&, std::string& reason) {
    reason = "no program of its own in the browser";
    return false;
}
