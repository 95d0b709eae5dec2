/*
 * Connects a component to its scene object and to the engine. Name, tag and transform come from
 * the owning object; routines, delayed calls and enable changes are passed to the engine, mostly
 * filed under the component's id. Named messages are the exception: they are stored and dispatched
 * here. The detail functions at the end give routines their waits and the memory for their frames
 * from one shared pool.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/size_class_pool.h"

namespace eng {

// Members left out of this list, such as the owner, the lifecycle flags and the message handlers,
// start from their defaults. A new field that copies should carry must be added here.
Component::Component(const Component& o) : Object(o), receivesFrames_(o.receivesFrames_), serviceKind_(o.serviceKind_), enabled_(o.enabled_) {}

// Out of line so a file that includes only component.h still links.
Transform& Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name(); }
bool Component::compareTag(std::string_view tag) const { return go_->compareTag(tag); }

void Component::setEnabled(bool on) {
  // Setting the same value again must not reach the engine as a change. Without an owner only the
  // flag is stored.
  if (enabled_ == on) return;
  enabled_ = on;
  if (go_) engine().onEnabledChanged(this);
}

// The enabled flag alone is not enough: hooked_ keeps this false until the component has been
// through enabling.
bool Component::isActiveAndEnabled() const { return go_ && enabled_ && hooked_ && go_->activeInHierarchy(); }

RoutineHandle Component::startCoroutine(Routine r) { return engine().startRoutine(this, std::move(r)); }
void Component::stopCoroutine(RoutineHandle h) { engine().stopRoutine(h); }
void Component::stopAllCoroutines() { engine().stopRoutinesOf(id()); }

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
  // The -1 stands where invokeRepeating() passes its rate and marks a single call; the flag after
  // it selects real time.
  engine().addInvoke(id(), std::move(name), delay, -1, false, std::move(fn));
}
void Component::invokeRepeating(std::string name, double delay, double rate, std::function<void()> fn) {
  engine().addInvoke(id(), std::move(name), delay, rate, false, std::move(fn));
}
void Component::invokeRealtime(std::string name, double delay, std::function<void()> fn) {
  engine().addInvoke(id(), std::move(name), delay, -1, true, std::move(fn));
}
void Component::cancelInvoke(std::string_view name) { engine().cancelInvoke(id(), name, false); }
void Component::cancelInvoke() { engine().cancelInvoke(id(), {}, true); }
bool Component::isInvoking(std::string_view name) const { return engine().isInvoking(id(), name); }

void Component::registerMessage(std::string name, std::function<void(std::string_view)> handler) {
  messages_.emplace_back(std::move(name), std::move(handler));
}

bool Component::receiveMessage(std::string_view name, std::string_view arg) {
  bool any = false;
  // Goes by index and re-reads the size because a handler may grow the vector, which would
  // invalidate iterators. A handler added under the same name during the loop is called in this
  // same pass.
  for (size_t i = 0; i < messages_.size(); ++i)
    if (messages_[i].first == name) {
      auto fn = messages_[i].second;  // a handler may register more handlers
      fn(arg);
      any = true;
    }
  return any;
}

bool RoutineHandle::running() const { return engine().routineRunning(*this); }

namespace detail {
void setWait(RoutineState* s, WaitKind kind, double target, std::function<bool()> cond) {
  engine().setWait(s, kind, target, std::move(cond));
}
RoutineHandle startOn(ObjectId owner, Routine r) { return engine().startRoutineOn(owner, std::move(r)); }

namespace {
// Frames up to 2 KiB in 64-byte classes.
using FramePool = SizeClassPool<64, 32>;
FramePool& pool() {
  static auto* p = new FramePool;  // never destroyed: routines alive at exit give frames back late
  return *p;
}
}  // namespace

void* allocateFrame(std::size_t size) { return pool().take(size); }

// Needs the size the frame was allocated with, since the pool sorts blocks by size class.
void releaseFrame(void* frame, std::size_t size) noexcept { pool().give(frame, size); }

}  // namespace detail

}  // namespace eng
