// Streams of the platform's input files for the importer.
#include "meshio/import/assimp_io.h"

#include <assimp/IOStream.hpp>

#include <cstdint>

#include "system/files.h"
#include "system/read_beneath.h"

namespace {

// Owns the open InputFile and closes it when destroyed. It keeps a reference to the ImportFiles
// that made it, to report read errors there, so that object has to outlive every stream it opened.
class ImportStream final : public Assimp::IOStream {
public:
    ImportStream(ImportFiles& owner, std::string name, InputFile* file)
        : owner_(owner), name_(std::move(name)), file_(file), size_(InputFileSize(file)) {}
    ~ImportStream() override { CloseInputFile(file_); }

    size_t Read(void* buffer, size_t size, size_t count) override {
        // The division tests for overflow before size * count is formed; a product that would wrap
        // reads nothing.
        if (size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
        const size_t wanted = size * count;
        size_t got = 0;
        while (got < wanted) {
            const size_t n = ReadInputFile(file_, static_cast<char*>(buffer) + got, wanted - got);
            if (n == 0) break;
            got += n;
        }
        // A read of 0 bytes ends the loop both at the end of the file and on an error, so the file
        // is asked which it was. Only an error reaches owner_.
        std::string reason;
        if (InputFileFailed(file_, &reason)) owner_.Fail(name_, reason);
        position_ += got;
        // Only whole items count, though position_ moves by every byte got: with 10 bytes left, a
        // request for 3 items of 4 bytes returns 2 and moves 10.
        return got / size;
    }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    aiReturn Seek(size_t offset, aiOrigin origin) override {
        uint64_t to = 0;
        switch (origin) {
            case aiOrigin_SET: to = offset; break;
            case aiOrigin_CUR: to = position_ + offset; break;
            case aiOrigin_END:
                // From the end, offset counts backwards: in a file of 100 bytes, 10 leads to 90. A
                // larger offset than the size would wrap below zero.
                if (offset > size_) return aiReturn_FAILURE;
                to = size_ - offset;
                break;
            default: return aiReturn_FAILURE;
        }
        if (to > size_ || !SeekInputFile(file_, to)) return aiReturn_FAILURE;
        // Set only once the file has moved, so a failed seek leaves Tell() as it was.
        position_ = to;
        return aiReturn_SUCCESS;
    }
    size_t Tell() const override { return static_cast<size_t>(position_); }
    size_t FileSize() const override { return static_cast<size_t>(size_); }
    void Flush() override {}

private:
    ImportFiles& owner_;
    std::string name_;
    InputFile* file_;
    uint64_t size_;
    uint64_t position_ = 0;
};

}  // namespace

ImportFiles::ImportFiles(const std::string& model, std::function<void(const std::string& name)> refused)
    : refused_(std::move(refused)) {
    // Empty paths switch off the check by name in Allowed; outside names are then refused through
    // NotOpened, after the open fails.
    if (ReadingBeneath()) {
        model_ = folder_ = "";
        return;
    }
    const size_t slash = model.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : model.substr(0, slash);
    model_ = ResolvedPath(model);
    folder_ = ResolvedPath(folder);
    // An unresolved path must not stay empty, since Allowed takes an empty folder_ as permission
    // for every name.
    if (model_.empty() || folder_.empty()) model_ = folder_ = "/nowhere/";  // nothing resolves there
    // The closing slash keeps the prefix test to whole folder names: "/m/car/" does not match
    // "/m/cars/x.mtl".
    if (folder_.back() != '/') folder_ += '/';
}

bool ImportFiles::Allowed(const char* name) const {
    // In the importer's process the files themselves open only beneath the model's folder, judged
    // by the kernel as they are opened (OpenProblem::Outside); here the name is judged first.
    if (folder_.empty() || ReadingBeneath()) return true;
    const std::string where = ResolvedPath(name);
    // A name that leads nowhere is not read anyway; the open says why.
    if (where.empty() || where == model_ || where.compare(0, folder_.size(), folder_) == 0) return true;
    Refuse(name);
    return false;
}

void ImportFiles::Refuse(const std::string& name) const {
    for (const std::string& seen : refusedNames_)
        if (seen == name) return;
    refusedNames_.push_back(name);
    if (refused_) refused_(name);
}

// Why name did not open: an outside name is refused, an error other than a missing file kept.
void ImportFiles::NotOpened(const char* name) const {
    std::string reason;
    // A problem of any other kind, such as a missing file, is recorded nowhere, and the caller
    // just gets false or nullptr.
    const OpenProblem problem = FindOpenProblem(name, reason);
    if (problem == OpenProblem::Outside) Refuse(name);
    if (problem == OpenProblem::Other) Fail(name, reason);
}

bool ImportFiles::Exists(const char* name) const {
    if (name == nullptr) return false;
    if (!Allowed(name)) return false;
    if (RegularFileReadable(name)) return true;
    NotOpened(name);
    return false;
}

Assimp::IOStream* ImportFiles::Open(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) return nullptr;
    for (const char* m = mode; *m != '\0'; ++m)
        if (*m == 'w' || *m == 'a' || *m == '+') return nullptr;  // the importer only reads
    if (!Allowed(name)) return nullptr;
    InputFile* file = OpenInputFile(name);
    if (file == nullptr) {
        NotOpened(name);
        return nullptr;
    }
    // The stream takes over file here; Close deletes the stream, which closes it.
    return new ImportStream(*this, name, file);
}

void ImportFiles::Close(Assimp::IOStream* stream) { delete stream; }
