// The choice among the direct readers by the format's reader.
#include "meshio/import/direct_readers.h"

#include "meshio/import/ascii_stl.h"
#include "meshio/import/binary_stl.h"
#include "meshio/import/obj_reader.h"
#include "meshio/import/ply_reader.h"

// Hands the file to the reader the format names and passes its answer back unchanged; None falls
// through to NotForThisReader.
DirectRead ReadDirectly(DirectReader reader, const FileToRead& file, const ReaderCalls& calls, ImportResult& result) {
    switch (reader) {
        case DirectReader::Stl: {
            const DirectRead binary = ReadBinaryStl(file, calls, result);
            // Stopped or Failed from the binary reader is final: only NotForThisReader lets the
            // ASCII reader try the same file.
            return binary != DirectRead::NotForThisReader ? binary : ReadAsciiStl(file, calls, result);
        }
        case DirectReader::Obj: return ReadObj(file, calls, result);
        case DirectReader::Ply: return ReadPly(file, calls, result);
        case DirectReader::None: break;
    }
    return DirectRead::NotForThisReader;
}
