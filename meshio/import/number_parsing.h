// assimp's number parsing (fast_atof.h, header only) for the direct readers, without the one call
// it makes into the library: the warning on an integer part past 64 bits. The importer installs no
// logger, so that warning goes to assimp's null logger and is dropped either way; dropping it here
// keeps the parse the same and leaves the direct readers' program free of libassimp.
#pragma once

#include <assimp/DefaultLogger.hpp>

#undef ASSIMP_LOG_WARN
#define ASSIMP_LOG_WARN(...) static_cast<void>(0)
#include <assimp/fast_atof.h>
#undef ASSIMP_LOG_WARN
