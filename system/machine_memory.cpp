// The machine's memory from the system's page counts; the process's mappings from /proc.
#include "system/machine_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

unsigned long long PhysicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return 0;
    return static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(size);
}

unsigned long long MappedAddressSpace() {
    // The first number of statm: the virtual size in pages.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return 0;
    const unsigned long long pages = std::strtoull(text, nullptr, 10);
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? pages * static_cast<unsigned long long>(size) : 0;
}
