// The heap as the engine uses it: a few blocks at start-up, released at shutdown.
#pragma once

#include <cstddef>

// Obtains a block, or nullptr when it cannot be had.
void* HeapGet(std::size_t bytes);
// Releases a block from HeapGet; nullptr is ignored.
void HeapRelease(void* block);

// Test seam: the next `successes` requests succeed and every later one fails; -1 turns failing off.
void HeapFailAfter(int successes);
