// The confinement of a process that reads untrusted files: no new rights, no capabilities, no
// descriptors but its own, reads beneath one folder only, and a system-call filter that allows
// reading files and little else.
#pragma once

#include <string>

// The folder a confined process may read beneath, and the model in it, both open already.
struct ReadFolder {
    int folderFd = -1;  // the folder, opened with O_PATH or for reading; -1: no folder rule
    int modelFd = -1;   // the model, read only; -1: none kept
};

// In the calling process, for good: standard input and output become /dev/null, and standard
// error too but in a sanitizer build (where it carries the sanitizer's reports); keepFd becomes
// descriptor 3 (keepFd is set to it), the folder's and the model's descriptors stay, and every
// other descriptor is closed. The process then holds no capability (also when run as root), is
// not dumpable (no core file, no /proc/PID/mem of it for others), can gain no right through a
// program, and where the kernel has Landlock opens nothing but files and folders beneath the
// folder, for reading (when a folder is given). From then on it can open files for
// reading only, read them, manage its memory, make pipes and write to keepFd and to descriptors it
// makes itself; fcntl only reads and sets descriptor flags and status flags (never O_ASYNC, never
// an owner or a signal), and it can signal no process but itself: no other write, no network, no
// new process or program. False with the reason when a step fails.
bool ConfineToReading(int& keepFd, std::string& reason, const ReadFolder& folder = {});

// True when VELARO_EMULATED=1 says the programs run under a user-mode emulator (qemu-user), which
// refuses system-call filters: a filter that cannot be loaded is then left out (every other step
// stays); a filter the kernel takes is always loaded.
bool SystemCallFilterLeftOut();

// True when the kernel has Landlock (and it is enabled), so that ConfineToReading's folder rule holds.
bool LandlockAvailable();
