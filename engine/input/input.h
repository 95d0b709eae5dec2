#pragma once
// The input facade: this frame's state of the primary pointer (touch or left mouse button),
// keys and named virtual axes, sampled once per frame in the engine's input step (after the
// fixed steps, before the update hooks). States are stable for the whole frame:
//  pointerDown() only in the frame the pointer went down, pointerUp() only in the frame it went
//  up, pointerHeld() from the down frame until the frame before the up. A down and an up in the
//  same frame (a quick tap) give both pointerDown() and pointerUp() that frame.
// Virtual axes hold whatever code (or the source) last set; reading an unknown axis gives 0.
// The system registers itself with the engine on first use and goes back to a clean state on
// eng::engine().reset() (the built-in scripted source, empty script, default screen size).
#include <string_view>

#include "engine/input/input_source.h"
#include "engine/input/key.h"
#include "engine/math/vec.h"

namespace eng {

class ScriptedInput;

class Input {
 public:
  static constexpr int kDefaultScreenWidth = 1080;
  static constexpr int kDefaultScreenHeight = 1920;

  // Primary pointer. Button index 0 is the primary pointer; other indices read as not pressed.
  [[nodiscard]] static bool pointerDown();
  [[nodiscard]] static bool pointerHeld();
  [[nodiscard]] static bool pointerUp();
  [[nodiscard]] static Vec2 pointerPosition();  // pixels, origin bottom left
  [[nodiscard]] static Vec2 pointerDelta();     // movement since last frame, pixels
  [[nodiscard]] static bool getMouseButtonDown(int button) { return button == 0 && pointerDown(); }
  [[nodiscard]] static bool getMouseButton(int button) { return button == 0 && pointerHeld(); }
  [[nodiscard]] static bool getMouseButtonUp(int button) { return button == 0 && pointerUp(); }
  [[nodiscard]] static int touchCount() { return pointerHeld() ? 1 : 0; }

  [[nodiscard]] static int screenWidth();
  [[nodiscard]] static int screenHeight();
  static void setScreenSize(int width, int height);

  [[nodiscard]] static bool keyDown(Key k);
  [[nodiscard]] static bool key(Key k);
  [[nodiscard]] static bool keyUp(Key k);
  [[nodiscard]] static bool keyDown(std::string_view name) { return keyDown(keyFromName(name)); }
  [[nodiscard]] static bool key(std::string_view name) { return key(keyFromName(name)); }
  [[nodiscard]] static bool keyUp(std::string_view name) { return keyUp(keyFromName(name)); }
  [[nodiscard]] static bool anyKeyDown();

  [[nodiscard]] static float getAxis(std::string_view name);
  static void setAxis(std::string_view name, float value);
  static void resetAxes();

  // The built-in scripted source. Its events are taken every frame, after an outside source's,
  // so automation (tests, the autopilot, keyboard helpers) also works over a real window.
  static ScriptedInput& scripted();
  // A source owned by the caller (a window); it must outlive its use. nullptr: the script only.
  static void setSource(InputSource* source);

  // Makes sure the input system takes part in the frame. Every call above does this.
  static void ensureRegistered();
};

}  // namespace eng
