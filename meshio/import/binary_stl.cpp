// Binary STL without the importer: the records read a block at a time and their corners welded
// straight away, so that neither the file nor its separate corners are ever held whole.
#include "meshio/import/binary_stl.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "meshio/import/reader_results.h"
#include "meshio/import/input_closer.h"
#include "mesh/sound_coordinates.h"
#include "mesh/weld.h"
#include "system/files.h"
#include "system/termination_signals.h"

namespace {

constexpr size_t HeaderBytes = 84;  // 80 bytes of header, then the 32-bit count of records
constexpr size_t RecordBytes = 50;  // a normal and three corners (twelve singles), two bytes of attributes
constexpr size_t CornersAt = 12;    // the corners follow the normal
constexpr size_t BlockRecords = 8192;

// Reads exactly n bytes unless the file ends or fails first; returns the count read.
size_t ReadFully(InputFile* file, unsigned char* into, size_t n) {
    size_t got = 0;
    while (got < n) {
        const size_t part = ReadInputFile(file, into + got, n - got);
        if (part == 0) break;
        got += part;
    }
    return got;
}

// Whether every corner of the records (nine singles each, from `first`, `stride` bytes apart) is a
// sound point.
bool SoundRecords(const unsigned char* first, size_t count, size_t stride) {
    for (size_t r = 0; r < count; ++r) {
        float corners[9];
        std::memcpy(corners, first + r * stride, sizeof corners);
        for (int k = 0; k < 3; ++k)
            if (!SoundPoint(corners + 3 * k)) return false;
    }
    return true;
}

}  // namespace

DirectRead ReadBinaryStl(const FileToRead& file, const ReaderCalls& calls, ImportResult& result) {
    const std::string& name = file.name;
    std::vector<ImportedMesh>& meshes = result.meshes;
    std::string& reason = result.reason;
    meshes.clear();
    result.badFaces = 0;
    result.ioError.clear();
    result.others = OtherPrimitives();
    const auto progress = [&calls](float done) {
        if (calls.progress) calls.progress(done);
    };
    // Whatever cannot be opened, or fails before the records, is left to the importer, which then
    // says what it always says about it.
    const std::unique_ptr<InputFile, InputCloser> input(OpenInputFile(name));
    if (input == nullptr) return DirectRead::NotForThisReader;
    const uint64_t size = InputFileSize(input.get());
    unsigned char header[HeaderBytes];
    if (size < HeaderBytes || ReadFully(input.get(), header, HeaderBytes) != HeaderBytes)
        return DirectRead::NotForThisReader;
    uint32_t count = 0;
    std::memcpy(&count, header + 80, sizeof count);
    // The importer takes a file as binary when its size, as 32 bits, is the records' size; only a
    // file that is exactly that size (and not 4 GB or more) with records in it is read here.
    if (count == 0 || size >= (uint64_t{1} << 32) || size != HeaderBytes + uint64_t{RecordBytes} * count)
        return DirectRead::NotForThisReader;

    try {
        progress(0.0f);
        CornerWelder welder(count);
        std::unique_ptr<unsigned char[]> block(new unsigned char[BlockRecords * RecordBytes]);
        for (uint32_t done = 0; done < count;) {
            // A request to close the viewer (a termination signal) ends the reading between blocks.
            if (CloseRequested()) return DirectRead::Stopped;
            const size_t records = count - done < BlockRecords ? count - done : BlockRecords;
            const size_t got = ReadFully(input.get(), block.get(), records * RecordBytes);
            std::string why;
            if (InputFileFailed(input.get(), &why) || got != records * RecordBytes) {
                if (why.empty()) why = "the file ended early";
                result.ioError = name + ": " + why;
                reason = "input/output error: " + result.ioError;
                return DirectRead::Failed;
            }
            if (!SoundRecords(block.get() + CornersAt, records, RecordBytes)) {
                reason = UnsoundCoordinates;
                return DirectRead::Failed;
            }
            welder.AddTriangles(block.get() + CornersAt, records, RecordBytes);
            done += static_cast<uint32_t>(records);
            progress(0.5f * static_cast<float>(done) / static_cast<float>(count));
        }
        std::vector<ReadMesh> read(1);
        read[0].mesh.name = "MESH";
        read[0].triangles = count;
        welder.Finish(read[0].mesh);
        FinishReadMeshes(read, file.Up(), result);
        progress(1.0f);
        return DirectRead::Read;
    } catch (const std::bad_alloc&) {
        reason = NotEnoughMemoryToImport;
    }
    meshes.clear();
    return DirectRead::Failed;
}
