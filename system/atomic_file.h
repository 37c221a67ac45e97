// Files written whole or not at all: the bytes go to a temporary file in the target's folder, which
// takes the target's name only when it is complete. The temporary file has no name while it is
// written where the file system allows (a process killed meanwhile leaves nothing behind), else a
// hidden one. Only a missing or regular file is ever replaced: a device or a FIFO (/dev/null,
// /dev/stdout) is written through, and a symbolic link is followed to what it leads to.
#pragma once

#include <cstddef>
#include <string>

// When a committed file's bytes reach the disk: before its name does (Now), or at a later
// SyncFilesBeside (Later: a batch of files, one sync at its end). Either way a reader of the name,
// and a process killed at any moment, only ever see a whole file; Later leaves only a crash of the
// whole system before the batch's sync able to lose what was written.
enum class FileSync { Now, Later };

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless it took its name.
    ~AtomicFile();

    // Creates the temporary file (exclusively, never following a link) in the folder of path; for
    // a path that is (or leads to) a device or a FIFO, opens that for writing instead. False with
    // the reason (the system's error text) when it cannot be created or opened: a folder, a socket,
    // a FIFO that no process reads, a link that leads nowhere.
    bool Begin(const std::string& path, std::string& reason, FileSync sync = FileSync::Now);
    // Appends bytes through the descriptor of the exclusive create. False with the reason.
    bool Write(const void* data, std::size_t size, std::string& reason);
    // Writes the bytes to the disk (with FileSync::Now) and gives the file the target's name, replacing a file of that
    // name. False with the reason; the temporary file is then removed and a file of the target's
    // name is left as it was.
    bool Commit(std::string& reason);
    // As Commit, but only when no file has the name: false with `taken` set when one has.
    bool CommitAsNew(const std::string& name, bool& taken, std::string& reason);
    // Removes the temporary file.
    void Abandon();

private:
    bool Finish(std::string& reason);
    bool Link(const std::string& name);
    bool NameTheUnnamed(std::string& reason);

    std::string target_, temporary_, folder_;
    int fd_ = -1;
    bool finished_ = false;
    bool unnamed_ = false;  // the temporary file was made with O_TMPFILE and has no name yet
    bool through_ = false;  // the target is a device or a FIFO, written through its own descriptor
    bool syncNow_ = true;   // Commit flushes the bytes to the disk first
};
