// The heap: plain blocks, with a seam that makes requests fail for tests.
#include "system/heap.h"

#include <cstdlib>

namespace {
int successesLeft = -1;  // -1: never fail
}

void* HeapGet(std::size_t bytes) {
    if (successesLeft == 0) return nullptr;
    if (successesLeft > 0) --successesLeft;
    return std::malloc(bytes);
}

void HeapRelease(void* block) { std::free(block); }

void HeapFailAfter(int successes) { successesLeft = successes; }
