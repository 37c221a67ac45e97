// libFuzzer target of the direct PLY reader, checked against the importer's path (text_reader_fuzz.h).
#include "fuzz/text_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return text_reader_fuzz::Run(data, size, ".ply", false);
}
