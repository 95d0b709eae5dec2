/*
 * Puts counting versions of the C allocation functions and the global new and delete operators in
 * front of glibc's allocator: an allocating call adds one to a shared atomic counter, then goes on
 * to glibc. The operators forward to the C functions and leave the counting to them. Freeing does
 * not touch the counter, so it is a running total of calls, not of live blocks; the cost of a
 * piece of work is the difference of two readings.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// The C allocator itself is counted: libraries that call malloc (and operator new, which does
// too) are all seen. The calls go on to the C library's own allocator.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<uint64_t> g_allocs{0};
// Relaxed order is enough: no increment is lost, and the count orders no other memory.
void count() { g_allocs.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

namespace bench {
uint64_t allocationCount() { return g_allocs.load(std::memory_order_relaxed); }
void* countedMalloc(std::size_t n) { return std::malloc(n); }
void countedFree(void* p) { std::free(p); }
}  // namespace bench

extern "C" {
void* malloc(std::size_t n) {
  count();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t s) {
  count();
  return __libc_calloc(n, s);
}
void* realloc(void* p, std::size_t n) {
  count();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* aligned_alloc(std::size_t a, std::size_t n) {
  count();
  return __libc_memalign(a, n);
}
void* memalign(std::size_t a, std::size_t n) {
  count();
  return __libc_memalign(a, n);
}
int posix_memalign(void** out, std::size_t a, std::size_t n) {
  count();
  void* p = __libc_memalign(a, n);
  // Failure is reported through the return value, and *out is left untouched.
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}

// operator new goes through malloc above (counted there once).
void* operator new(std::size_t n) {
  // malloc(0) may return null, which would read as failure here, so an empty request asks for one
  // byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  std::size_t al = static_cast<std::size_t>(a);
  // The size is rounded up to a multiple of the alignment: 20 bytes at 16 become (20 + 15) / 16 *
  // 16 = 32.
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
