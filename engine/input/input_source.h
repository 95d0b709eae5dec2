#pragma once
// Where input comes from. A source reports what happened since it was last polled, in order;
// the input system turns that into this frame's states (went down, held, went up). A real
// window implements this interface; tests and automated play use ScriptedInput.
#include <string>
#include <vector>

#include "engine/input/key.h"
#include "engine/math/vec.h"

namespace eng {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Axis, ScreenSize };
  Kind kind = Kind::PointerMove;
  Vec2 position{};    // pointer events: pixels, origin bottom left
  Key key = Key::None;  // key events
  std::string axis;   // Axis: name
  float value = 0;    // Axis: value
  int width = 0, height = 0;  // ScreenSize: pixels
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends everything that happened since the previous call. Called once per frame.
  virtual void poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace eng
