// Files written whole or not at all: the bytes go to a temporary file in the target's folder, which
// takes the target's name only when it is complete.
#pragma once

#include <cstddef>
#include <string>

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless it took its name.
    ~AtomicFile();

    // Creates the temporary file (exclusively, never following a link) in the folder of path.
    // False with the reason (the system's error text) when it cannot be created.
    bool Begin(const std::string& path, std::string& reason);
    // Appends bytes through the descriptor of the exclusive create. False with the reason.
    bool Write(const void* data, std::size_t size, std::string& reason);
    // Writes the bytes to the disk and gives the file the target's name, replacing a file of that
    // name. False with the reason; the temporary file is then removed and a file of the target's
    // name is left as it was.
    bool Commit(std::string& reason);
    // As Commit, but only when no file has the name: false with `taken` set when one has.
    bool CommitAsNew(const std::string& name, bool& taken, std::string& reason);
    // Removes the temporary file.
    void Abandon();

private:
    bool Finish(std::string& reason);

    std::string target_, temporary_;
    int fd_ = -1;
    bool finished_ = false;
};
