// The confinement of a process that reads untrusted files: no new rights, no descriptors but its
// own pipe, and a system-call filter that allows reading files and little else.
#pragma once

#include <string>

// In the calling process, for good: standard input, output and error become /dev/null, keepFd
// becomes descriptor 3 (keepFd is set to it) and every other descriptor is closed, no program it
// runs can gain rights, and from then on it can open files for reading only, read them, manage its
// memory, make pipes and write to keepFd and to descriptors it makes itself (its pipes; the files
// it can open are read only): no other write, no network, no new process or program. False with
// the reason when a step fails.
bool ConfineToReading(int& keepFd, std::string& reason);

// True when VELARO_EMULATED=1 says the programs run under a user-mode emulator (qemu-user), which
// refuses system-call filters: a filter that cannot be loaded is then left out (every other step
// stays); a filter the kernel takes is always loaded.
bool SystemCallFilterLeftOut();
