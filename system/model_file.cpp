// The bytes a model really occupies.
#include "system/model_file.h"

std::uint64_t StoredBytes(std::uint64_t bytes, std::uint64_t blockBytes) { return blockBytes < bytes ? blockBytes : bytes; }
