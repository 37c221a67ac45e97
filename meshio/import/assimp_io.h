// The importer's file access, through the platform's files: only regular files, read only, and
// every failure to read remembered, so that an input/output error is told apart from a bad file.
#pragma once

#include <assimp/IOSystem.hpp>

#include <functional>
#include <string>
#include <vector>

class ImportFiles final : public Assimp::IOSystem {
public:
    // Every file may be read.
    ImportFiles() = default;
    // Only the model and the files in its folder or below may be read (a name is judged by where
    // it leads, links followed; in the importer's process, by the kernel as it opens); refused gets
    // every other name asked for, once each.
    ImportFiles(const std::string& model, std::function<void(const std::string& name)> refused);

    bool Exists(const char* name) const override;
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* name, const char* mode) override;
    void Close(Assimp::IOStream* stream) override;

    // The first read error met, or an open error that is not a missing or unreadable file
    // (too many open files...), as "NAME: reason"; empty when there was none.
    const std::string& Failure() const { return failure_; }
    void Fail(const std::string& name, const std::string& reason) const {
        if (failure_.empty()) failure_ = name + ": " + reason;
    }

private:
    bool Allowed(const char* name) const;
    void Refuse(const std::string& name) const;
    void NotOpened(const char* name) const;

    std::string model_, folder_;  // where the model and its folder lead; empty: no rule
    std::function<void(const std::string& name)> refused_;
    mutable std::vector<std::string> refusedNames_;
    mutable std::string failure_;  // Exists, a const question, can meet such an error too
};
