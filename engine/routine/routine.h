#pragma once
// Delayed routines as C++20 coroutines. A routine is started on a component; its first segment
// runs inside the start call, later segments are resumed by the engine between frames:
//   co_await eng::nextFrame();              resumes in the next frame
//   co_await eng::WaitForSeconds{0.4f};     first frame whose accumulated game time reaches 0.4 s
//   co_await eng::WaitForSecondsRealtime{t} the same in real time (ignores the time scale)
//   co_await eng::WaitUntil{pred};          first later frame in which pred() holds (a lambda
//                                           written in place captures only pointers/handles)
//   co_await eng::WaitWhile{pred};          first later frame in which pred() fails
//   co_await eng::WaitForFixedUpdate{};     after the fixed-step hooks of the next fixed step
//   co_await eng::WaitForEndOfFrame{};      at the end of the current frame
//   co_await childRoutine();                starts the child on the same owner, waits for its end
// Routine functions should take their parameters by value: the frame outlives the caller.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace eng {

class Routine;

struct RoutineHandle {
  uint32_t index = 0;
  uint32_t gen = 0;
  [[nodiscard]] bool running() const;  // false once finished or stopped
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, While, FixedStep, EndOfFrame, Child };

struct RoutineState {
  std::coroutine_handle<> handle;
  ObjectId owner;
  WaitKind wait = WaitKind::None;
  double target = 0;
  double accum = 0;
  uint64_t sinceFrame = 0;
  uint64_t sinceFixed = 0;
  std::function<bool()> cond;
  RoutineHandle child;
  uint32_t gen = 1;
  uint32_t index = 0;
  bool live = false;
  bool running = false;
  bool stopRequested = false;
};

// Routine frames come from size-classed free lists, so a routine started in the middle of play
// reuses the memory of one that ended instead of reaching the heap.
void* allocateFrame(std::size_t size);
void releaseFrame(void* frame, std::size_t size) noexcept;

// Called by the awaiters: records what the current routine waits for.
void setWait(RoutineState* s, WaitKind kind, double target = 0, std::function<bool()> cond = {});
RoutineHandle startOn(ObjectId owner, Routine r);

}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    static void* operator new(std::size_t size) { return detail::allocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::releaseFrame(frame, size); }
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    template <class A>
    A&& await_transform(A&& a) {
      return std::forward<A>(a);
    }
    // Awaiting a routine starts it as a child on the same owner and waits for it to end.
    struct ChildAwaiter {
      RoutineHandle child;
      bool await_ready() const { return !child.running(); }
      void await_suspend(std::coroutine_handle<promise_type> h) {
        h.promise().state->child = child;
        detail::setWait(h.promise().state, detail::WaitKind::Child);
      }
      void await_resume() {}
    };
    ChildAwaiter await_transform(Routine&& r) { return ChildAwaiter{detail::startOn(state->owner, std::move(r))}; }
  };

  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  std::coroutine_handle<promise_type> release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
  double seconds = 0;
  std::function<bool()> pred;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    setWait(h.promise().state, K, seconds, std::move(pred));
  }
  void await_resume() {}
};
}  // namespace detail

struct WaitForSeconds : detail::SimpleWait<detail::WaitKind::Seconds> {
  explicit WaitForSeconds(double s) { seconds = s; }
};
struct WaitForSecondsRealtime : detail::SimpleWait<detail::WaitKind::RealSeconds> {
  explicit WaitForSecondsRealtime(double s) { seconds = s; }
};
namespace detail {
// g++ 12 destroys a temporary made inside a co_await expression twice. A predicate written in
// place (co_await WaitUntil{[..] {..}}) is such a temporary, so it may only hold values whose
// destruction does nothing: pointers, handles, numbers. One that owns more is refused here.
template <class F>
inline constexpr bool safeInPlace =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace detail

namespace detail {
template <WaitKind K>
struct PredicateWait : SimpleWait<K> {
  template <class F>
    requires std::is_invocable_r_v<bool, F&>
  explicit PredicateWait(F&& p) {
    static_assert(safeInPlace<F>,
                  "WaitUntil/WaitWhile: this predicate owns values (strings, functions, containers); name it "
                  "first: auto ready = [..] { .. }; co_await eng::WaitUntil{ready};");
    this->pred = std::forward<F>(p);
  }
};
}  // namespace detail

struct WaitUntil : detail::PredicateWait<detail::WaitKind::Until> {
  using PredicateWait::PredicateWait;
};
struct WaitWhile : detail::PredicateWait<detail::WaitKind::While> {
  using PredicateWait::PredicateWait;
};
struct WaitForFixedUpdate : detail::SimpleWait<detail::WaitKind::FixedStep> {};
struct WaitForEndOfFrame : detail::SimpleWait<detail::WaitKind::EndOfFrame> {};
inline detail::SimpleWait<detail::WaitKind::NextFrame> nextFrame() { return {}; }

}  // namespace eng
