// The input system: once per frame it polls the current source and folds the events into
// this frame's states. Held states carry over between frames; went-down and went-up flags last
// exactly one frame. Buffers are reused, so a frame allocates nothing in steady state.
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"

namespace eng {
namespace {

// Frame state lives here and the static Input functions at the end of the file read it. Events are
// the route from sources to these fields, while setScreen and setAxis can also be called directly
// between frames.
class InputSystem final : public System {
 public:
  // One-frame flags are cleared before polling, so a flag that is set afterwards can only come
  // from this frame's events. Held keys, the pressed pointer and axis values are left alone, which
  // is how they carry over.
  void frameInput() override {
    pointerDown_ = pointerUp_ = false;
    keyDown_.fill(false);
    keyUp_.fill(false);
    anyKeyDown_ = false;
    Vec2 before = position_;
    events_.clear();
    // An outside source (a window) first, then whatever the script queued on top of it.
    if (source_) source_->poll(events_);
    scripted_.poll(events_);
    for (InputEvent& e : events_) apply(e);
    // Net movement over the whole frame, not the path length: moves from x = 10 to 15 and then 12
    // give a delta of 2. A PointerDown at a new place counts as movement too, since it also sets
    // position_.
    delta_ = position_ - before;
  }

  // The outside source is only forgotten, not deleted, because the caller owns it. events_ needs
  // no clearing here since frameInput empties it before each poll.
  void reset() override {
    scripted_.clear();
    source_ = nullptr;
    pressed_ = pointerDown_ = pointerUp_ = false;
    position_ = delta_ = {};
    keyHeld_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    anyKeyDown_ = false;
    axes_.clear();
    width_ = Input::kDefaultScreenWidth;
    height_ = Input::kDefaultScreenHeight;
  }

  // Down and up flags are set on a change of held state, not on each event. A second PointerDown
  // while pressed moves the position but raises no new flag. A down and an up in one frame leave
  // pressed_ false with both flags set.
  void apply(InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
      case K::PointerDown:
        position_ = e.position;
        if (!pressed_) {
          pressed_ = true;
          pointerDown_ = true;
        }
        break;
      case K::PointerMove:
        position_ = e.position;
        break;
      case K::PointerUp:
        position_ = e.position;
        if (pressed_) {
          pressed_ = false;
          pointerUp_ = true;
        }
        break;
      case K::KeyDown:
        // Repeated KeyDown events for a key already held are dropped, so keyDown_ does not fire
        // again until the key has gone up.
        if (e.key != Key::None && !keyHeld_[idx(e.key)]) {
          keyHeld_[idx(e.key)] = true;
          keyDown_[idx(e.key)] = true;
          anyKeyDown_ = true;
        }
        break;
      case K::KeyUp:
        if (e.key != Key::None && keyHeld_[idx(e.key)]) {
          keyHeld_[idx(e.key)] = false;
          keyUp_[idx(e.key)] = true;
        }
        break;
      case K::Axis:
        setAxis(e.axis, e.value);
        break;
      case K::ScreenSize:
        setScreen(e.width, e.height);
        break;
    }
  }

  // No range check is made here: the key must be below kKeyCount, the size of the arrays it
  // indexes.
  static size_t idx(Key k) { return static_cast<size_t>(k); }

  float axis(std::string_view name) const {
    for (auto& a : axes_)
      if (a.first == name) return a.second;
    return 0;
  }
  // Overwrites the value if the name is known, so a string is built only the first time a name is
  // set. Names match exactly, including case.
  void setAxis(std::string_view name, float v) {
    for (auto& a : axes_)
      if (a.first == name) {
        a.second = v;
        return;
      }
    axes_.emplace_back(std::string(name), v);
  }
  // Clamps both sides to at least 1, so dividing by the width or height cannot divide by zero; (0,
  // -5) is stored as 1 by 1.
  void setScreen(int w, int h) {
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
  }

  ScriptedInput scripted_;
  InputSource* source_ = nullptr;
  std::vector<InputEvent> events_;
  bool pressed_ = false, pointerDown_ = false, pointerUp_ = false;
  Vec2 position_{}, delta_{};
  std::array<bool, kKeyCount> keyHeld_{}, keyDown_{}, keyUp_{};
  bool anyKeyDown_ = false;
  std::vector<std::pair<std::string, float>> axes_;
  int width_ = Input::kDefaultScreenWidth, height_ = Input::kDefaultScreenHeight;
};

// The static's initializer runs once, on the first call, so the system is registered with the
// engine exactly once however many Input functions are used.
InputSystem& sys() {
  // Never destroyed, like the engine: it stays registered for the life of the process.
  static InputSystem* s = [] {
    auto* p = new InputSystem();
    engine().addSystem(p);
    return p;
  }();
  return *s;
}

// Guards the public key queries. Key::None reads as not pressed, which is also what the name
// overloads get for an unknown name.
bool validKey(Key k) { return k != Key::None && static_cast<int>(k) < kKeyCount; }

}  // namespace

void Input::ensureRegistered() { (void)sys(); }

bool Input::pointerDown() { return sys().pointerDown_; }
bool Input::pointerHeld() { return sys().pressed_; }
bool Input::pointerUp() { return sys().pointerUp_; }
Vec2 Input::pointerPosition() { return sys().position_; }
Vec2 Input::pointerDelta() { return sys().delta_; }

int Input::screenWidth() { return sys().width_; }
int Input::screenHeight() { return sys().height_; }
// Takes effect at once rather than at the next input step; a later ScreenSize event overrides it.
void Input::setScreenSize(int width, int height) { sys().setScreen(width, height); }

bool Input::keyDown(Key k) { return validKey(k) && sys().keyDown_[static_cast<size_t>(k)]; }
bool Input::key(Key k) { return validKey(k) && sys().keyHeld_[static_cast<size_t>(k)]; }
bool Input::keyUp(Key k) { return validKey(k) && sys().keyUp_[static_cast<size_t>(k)]; }
// A pointer press counts as a key here, although anyKeyDown_ itself tracks keyboard keys only.
bool Input::anyKeyDown() { return sys().anyKeyDown_ || sys().pointerDown_; }

float Input::getAxis(std::string_view name) { return sys().axis(name); }
void Input::setAxis(std::string_view name, float value) { sys().setAxis(name, value); }
// Zeroes the values but keeps the entries, so setting the same axes again needs no new strings.
void Input::resetAxes() {
  for (auto& a : sys().axes_) a.second = 0;
}

ScriptedInput& Input::scripted() { return sys().scripted_; }
void Input::setSource(InputSource* source) { sys().source_ = source; }

}  // namespace eng
