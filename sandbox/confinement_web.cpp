// The browser has no process to confine: the page runs the import in its frame (isolated_web.cpp).
#include "sandbox/confinement.h"

bool ConfineToReading(int&, std::string& reason, const ReadFolder&) {
    reason = "no process to confine in the browser";
    return false;
}
bool SystemCallFilterLeftOut() { return true; }
bool LandlockAvailable() { return false; }
