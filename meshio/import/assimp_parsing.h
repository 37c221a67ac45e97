// assimp's header-only parsing helpers (ParsingUtils.h, fast_atof.h) for the direct readers, without
// the calls they make into the library, so that the direct readers' program loads no libassimp:
// - the warning on an integer part past 64 bits: the importer installs no logger, so it goes to
//   assimp's null logger and is dropped either way;
// - the null-pointer checks of a build without NDEBUG, which call assimp's handler (it reports and
//   aborts): the standard assert here, which does the same.
// The parse is the same as through the library's own headers.
#pragma once

#include <cassert>

#include <assimp/ai_assert.h>
#include <assimp/DefaultLogger.hpp>

#undef ai_assert
#define ai_assert(expression) assert(expression)
#undef ASSIMP_LOG_WARN
#define ASSIMP_LOG_WARN(...) static_cast<void>(0)
#include <assimp/ParsingUtils.h>
#include <assimp/fast_atof.h>
#undef ASSIMP_LOG_WARN
