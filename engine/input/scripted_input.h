#pragma once
// An input source driven by a script, frame by frame. Every call below queues one or more
// frames; each frame's events are delivered in that frame's input step. When the queue is
// empty the last state simply holds (a pressed pointer stays held). Frames live in a ring of
// event lists that keep their storage once consumed, so queuing and playing back a frame at a
// time allocates nothing once the ring has grown to the script's depth.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/input_source.h"

namespace eng {

class ScriptedInput final : public InputSource {
 public:
  // One frame: the pointer goes down at `pos`.
  ScriptedInput& press(Vec2 pos);
  // `frames` frames moving the held (or hovering) pointer in equal steps to `pos`.
  ScriptedInput& dragTo(Vec2 pos, int frames = 1);
  // One frame: the pointer goes up where it is (or at `pos`).
  ScriptedInput& release();
  ScriptedInput& release(Vec2 pos);
  // Down in one frame, up in the next.
  ScriptedInput& tap(Vec2 pos);
  // `frames` frames in which nothing new happens.
  ScriptedInput& idle(int frames = 1);
  ScriptedInput& keyPress(Key k);
  ScriptedInput& keyRelease(Key k);
  // One frame that sets a virtual axis.
  ScriptedInput& axis(std::string name, float value);
  ScriptedInput& screenSize(int width, int height);
  // One frame with exactly these events (several in the same frame).
  ScriptedInput& frame(std::vector<InputEvent> events);
  // Adds an event to the last queued frame instead of a new one (queues a frame if none).
  ScriptedInput& alsoInSameFrame(InputEvent e);

  [[nodiscard]] int pendingFrames() const { return static_cast<int>(count_); }
  [[nodiscard]] Vec2 scriptedPosition() const { return pos_; }
  void clear();

  void poll(std::vector<InputEvent>& out) override;

 private:
  // A new empty frame at the back of the queue (the ring grows when full).
  std::vector<InputEvent>& pushFrame();
  std::vector<InputEvent>& backFrame() { return ring_[(head_ + count_ - 1) % ring_.size()]; }
  ScriptedInput& oneEvent(InputEvent e);

  std::vector<std::vector<InputEvent>> ring_;  // slots outside [head_, head_ + count_) are spare
  std::size_t head_ = 0, count_ = 0;
  Vec2 pos_{};  // where the script left the pointer
};

}  // namespace eng
