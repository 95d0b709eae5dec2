#pragma once
// Counts heap allocations made by this process: the benchmark binary replaces malloc and its
// relatives (and operator new, which goes through malloc), so allocations inside libraries count.
#include <cstddef>
#include <cstdint>

namespace bench {
uint64_t allocationCount();
// For allocator hooks of libraries (Bullet's): plain malloc and free, counted like any other.
void* countedMalloc(std::size_t n);
void countedFree(void* p);
}  // namespace bench
