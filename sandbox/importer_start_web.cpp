// The browser has no importer's program to start (isolated_web.cpp).
#include "sandbox/importer_process.h"

bool StartImporter(const std::string&, const std::string&, SendToParent&, std::string& reason) {
    reason = "no program of its own in the browser";
    return false;
}
