/*
 * Builds a queue of frames, each a list of input events, and hands out one frame per poll. The
 * builder calls append at the back through pushFrame and return the object so they can be chained,
 * while poll consumes from the front. head_ and count_ mark the live part of the ring, and pos_
 * follows the pointer as it will be at the end of the queued script, not as it is during playback.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace eng {
namespace {
InputEvent pointerEvent(InputEvent::Kind k, Vec2 p) {
  InputEvent e;
  e.kind = k;
  e.position = p;
  return e;
}
InputEvent keyEvent(InputEvent::Kind k, Key key) {
  InputEvent e;
  e.kind = k;
  e.key = key;
  return e;
}
}  // namespace

ScriptedInput& ScriptedInput::press(Vec2 pos) {
  pos_ = pos;
  return oneEvent(pointerEvent(InputEvent::Kind::PointerDown, pos));
}

// Interpolates from the last scripted position: from x = 0 to 8 in 4 frames queues 2, 4, 6 and 8.
// A frame count below 1 is raised to 1, which avoids dividing by zero and still delivers the move.
ScriptedInput& ScriptedInput::dragTo(Vec2 pos, int frames) {
  frames = std::max(frames, 1);
  Vec2 from = pos_;
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    oneEvent(pointerEvent(InputEvent::Kind::PointerMove, from + (pos - from) * t));
  }
  pos_ = pos;
  return *this;
}

ScriptedInput& ScriptedInput::release() { return release(pos_); }

ScriptedInput& ScriptedInput::release(Vec2 pos) {
  pos_ = pos;
  return oneEvent(pointerEvent(InputEvent::Kind::PointerUp, pos));
}

ScriptedInput& ScriptedInput::tap(Vec2 pos) { return press(pos).release(pos); }

// Empty frames still take a slot, so each delays what follows by one poll. Zero or a negative
// count queues nothing.
ScriptedInput& ScriptedInput::idle(int frames) {
  for (int i = 0; i < frames; ++i) pushFrame();
  return *this;
}

ScriptedInput& ScriptedInput::keyPress(Key k) { return oneEvent(keyEvent(InputEvent::Kind::KeyDown, k)); }
ScriptedInput& ScriptedInput::keyRelease(Key k) { return oneEvent(keyEvent(InputEvent::Kind::KeyUp, k)); }

ScriptedInput& ScriptedInput::axis(std::string name, float value) {
  InputEvent e;
  e.kind = InputEvent::Kind::Axis;
  e.axis = std::move(name);
  e.value = value;
  return oneEvent(std::move(e));
}

ScriptedInput& ScriptedInput::screenSize(int width, int height) {
  InputEvent e;
  e.kind = InputEvent::Kind::ScreenSize;
  e.width = width;
  e.height = height;
  return oneEvent(std::move(e));
}

ScriptedInput& ScriptedInput::frame(std::vector<InputEvent> events) {
  // Moved into the slot's own storage, which the slot keeps for later frames.
  pushFrame().assign(std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  return *this;
}

ScriptedInput& ScriptedInput::alsoInSameFrame(InputEvent e) {
  // backFrame computes head_ + count_ - 1, so it needs at least one queued frame.
  if (count_ == 0) pushFrame();
  if (e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerMove ||
      e.kind == InputEvent::Kind::PointerUp)
    pos_ = e.position;
  backFrame().push_back(std::move(e));
  return *this;
}

// Empties the lists but keeps the slots and their storage for the next script.
void ScriptedInput::clear() {
  for (auto& f : ring_) f.clear();
  head_ = count_ = 0;
  pos_ = {};
}

void ScriptedInput::poll(std::vector<InputEvent>& out) {
  // Also covers a ring that has no slots yet, where the indexing and the modulo below would be
  // invalid.
  if (count_ == 0) return;
  std::vector<InputEvent>& f = ring_[head_];
  for (auto& e : f) out.push_back(std::move(e));
  f.clear();  // keeps its capacity for the frame queued into this slot next
  head_ = (head_ + 1) % ring_.size();
  --count_;
}

// The returned reference holds only until the next pushFrame, which may grow the ring and move its
// lists. The first call finds 0 == 0, so it adds a slot before the modulo is reached. With 3 full
// slots and head_ at 1, the play order 1, 2, 0 is rotated into 0, 1, 2 and the new frame goes into
// slot 3.
std::vector<InputEvent>& ScriptedInput::pushFrame() {
  if (count_ == ring_.size()) {
    // Full: unroll so the queue starts at slot 0, then add a slot at the end.
    std::rotate(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(head_), ring_.end());
    head_ = 0;
    ring_.emplace_back();
  }
  std::vector<InputEvent>& f = ring_[(head_ + count_) % ring_.size()];
  f.clear();
  ++count_;
  return f;
}

ScriptedInput& ScriptedInput::oneEvent(InputEvent e) {
  pushFrame().push_back(std::move(e));
  return *this;
}

}  // namespace eng
