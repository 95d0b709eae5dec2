#pragma once
// Class-wide (process-wide) state that outlives scene loads. Every such value registers here so
// that a test can put all of it back to its initial state in one call (Engine::reset).
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {
namespace detail {

class Resettable {
 public:
  Resettable();
  Resettable(const Resettable&) = delete;
  Resettable& operator=(const Resettable&) = delete;
  virtual ~Resettable();
  virtual void resetToInitial() = 0;
  // Entries this value holds (an event's subscriptions, stale ones included) and those of them
  // still live; 0 for plain values.
  [[nodiscard]] virtual std::size_t heldEntries() const { return 0; }
  [[nodiscard]] virtual std::size_t liveEntries() const { return 0; }
};

void resetAllClassWide();
// Sums over every class-wide value: live entries stay flat over scene reloads when nothing leaks,
// held ones stay bounded.
[[nodiscard]] std::size_t classWideHeldEntries();
[[nodiscard]] std::size_t classWideLiveEntries();

}  // namespace detail

// A class-wide value with a remembered initial value.
template <class T>
class ClassWide : public detail::Resettable {
 public:
  ClassWide() : initial_(), value_() {}
  explicit ClassWide(T initial) : initial_(initial), value_(std::move(initial)) {}
  T& get() { return value_; }
  const T& get() const { return value_; }
  T& operator*() { return value_; }
  T* operator->() { return &value_; }
  ClassWide& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }
  operator const T&() const { return value_; }
  void resetToInitial() override { value_ = initial_; }

 private:
  T initial_;
  T value_;
};

}  // namespace eng
