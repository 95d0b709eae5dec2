#pragma once
// Free lists by size class, for blocks made and dropped over and over (scene objects, routine
// frames). Sizes past the last class, and every size in sanitized builds, go to the heap, so the
// address sanitizer still sees every block's life. One thread. Keep a pool for the process's
// life: blocks may come back after every static has gone.
#include <cstddef>
#include <new>

namespace eng::detail {

// Fresh blocks come from the heap one by one, or, with `Chunk` set, are carved from chunks of
// that many bytes (kept for good).
template <std::size_t Grain, std::size_t Classes, std::size_t Chunk = 0>
class SizeClassPool {
 public:
  void* take(std::size_t size) {
    const std::size_t c = classOf(size);
    if (!kPooled || c == 0 || c > Classes) return ::operator new(size);
    if (Free* f = free_[c - 1]) {
      free_[c - 1] = f->next;
      return f;
    }
    const std::size_t bytes = c * Grain;
    if constexpr (Chunk == 0) {
      return ::operator new(bytes);
    } else {
      if (left_ < bytes) {
        bump_ = static_cast<char*>(::operator new(Chunk));
        left_ = Chunk;
      }
      void* p = bump_;
      bump_ += bytes;
      left_ -= bytes;
      return p;
    }
  }

  void give(void* p, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (!kPooled || c == 0 || c > Classes) {
      ::operator delete(p);
      return;
    }
    auto* f = static_cast<Free*>(p);
    f->next = free_[c - 1];
    free_[c - 1] = f;
  }

 private:
  struct Free {
    Free* next;
  };
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif
  static std::size_t classOf(std::size_t size) { return (size + Grain - 1) / Grain; }

  Free* free_[Classes] = {};
  char* bump_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace eng::detail
