#include "engine/input/scripted_input.h"

#include <algorithm>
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
  return frame({pointerEvent(InputEvent::Kind::PointerDown, pos)});
}

ScriptedInput& ScriptedInput::dragTo(Vec2 pos, int frames) {
  frames = std::max(frames, 1);
  Vec2 from = pos_;
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    frame({pointerEvent(InputEvent::Kind::PointerMove, from + (pos - from) * t)});
  }
  pos_ = pos;
  return *this;
}

ScriptedInput& ScriptedInput::release() { return release(pos_); }

ScriptedInput& ScriptedInput::release(Vec2 pos) {
  pos_ = pos;
  return frame({pointerEvent(InputEvent::Kind::PointerUp, pos)});
}

ScriptedInput& ScriptedInput::tap(Vec2 pos) { return press(pos).release(pos); }

ScriptedInput& ScriptedInput::idle(int frames) {
  for (int i = 0; i < frames; ++i) frames_.emplace_back();
  return *this;
}

ScriptedInput& ScriptedInput::keyPress(Key k) { return frame({keyEvent(InputEvent::Kind::KeyDown, k)}); }
ScriptedInput& ScriptedInput::keyRelease(Key k) { return frame({keyEvent(InputEvent::Kind::KeyUp, k)}); }

ScriptedInput& ScriptedInput::axis(std::string name, float value) {
  InputEvent e;
  e.kind = InputEvent::Kind::Axis;
  e.axis = std::move(name);
  e.value = value;
  return frame({std::move(e)});
}

ScriptedInput& ScriptedInput::screenSize(int width, int height) {
  InputEvent e;
  e.kind = InputEvent::Kind::ScreenSize;
  e.width = width;
  e.height = height;
  return frame({e});
}

ScriptedInput& ScriptedInput::frame(std::vector<InputEvent> events) {
  frames_.push_back(std::move(events));
  return *this;
}

ScriptedInput& ScriptedInput::alsoInSameFrame(InputEvent e) {
  if (frames_.empty()) frames_.emplace_back();
  if (e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerMove ||
      e.kind == InputEvent::Kind::PointerUp)
    pos_ = e.position;
  frames_.back().push_back(std::move(e));
  return *this;
}

void ScriptedInput::clear() {
  frames_.clear();
  pos_ = {};
}

void ScriptedInput::poll(std::vector<InputEvent>& out) {
  if (frames_.empty()) return;
  for (auto& e : frames_.front()) out.push_back(std::move(e));
  frames_.pop_front();
}

}  // namespace eng
