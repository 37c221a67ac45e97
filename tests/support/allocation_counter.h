// Counts heap allocations while a window is open, by replacing the global operator new and delete.
// Include it in exactly one file of a test program: the replacements hold for the whole program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace allocation_counter {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
}  // namespace allocation_counter

// Counts every allocation made between its construction and Stop().
class AllocationWindow {
public:
    AllocationWindow() {
        allocation_counter::allocations = 0;
        allocation_counter::counting = true;
    }
    long Stop() {
        allocation_counter::counting = false;
        return allocation_counter::allocations;
    }
    ~AllocationWindow() { allocation_counter::counting = false; }
};

void* operator new(std::size_t size) {
    if (allocation_counter::counting) ++allocation_counter::allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (allocation_counter::counting) ++allocation_counter::allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
namespace allocation_counter {
// Kept out of line, so that the compiler does not pair a new expression with free() when it inlines.
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }
}  // namespace allocation_counter

void operator delete(void* p) noexcept { allocation_counter::Release(p); }
void operator delete[](void* p) noexcept { allocation_counter::Release(p); }
void operator delete(void* p, std::size_t) noexcept { allocation_counter::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { allocation_counter::Release(p); }
