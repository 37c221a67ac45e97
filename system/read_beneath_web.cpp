// The browser reads the page's own copies by name: no folder to keep reads beneath.
#include "system/read_beneath.h"

#include <cerrno>

void ReadBeneath(int, const std::string&, int, const std::string&) {}
bool ReadingBeneath() { return false; }
int ModelDescriptor(const std::string&) { return -1; }
int OpenBeneath(const std::string&, int) {
    errno = ENOSYS;
    return -1;
}
