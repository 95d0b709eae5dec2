#pragma once
// The window's input behind the engine's InputSource: the left mouse button and the first finger
// of a touch screen are the primary pointer, keys map to the engine's keys, a resize reports the
// new screen size. Events are queued as SDL delivers them (pump()) and handed over in the
// engine's input step.
#include <vector>

#include "engine/input/input_source.h"

union SDL_Event;

namespace eng {

class GlWindow;

class WindowInput final : public InputSource {
 public:
  explicit WindowInput(const GlWindow& window) : window_(window) {}

  // Takes every waiting SDL event. Returns false once the window was asked to close.
  bool pump();
  // Turns one SDL event into engine events (public for tests that feed events directly).
  void handle(const SDL_Event& e);

  void poll(std::vector<InputEvent>& out) override;

  [[nodiscard]] bool quitRequested() const { return quit_; }
  // The key is held now (as the window saw it, before the engine's next input step).
  [[nodiscard]] bool held(Key k) const { return k != Key::None && held_[static_cast<size_t>(k)]; }
  // Queues the window's current size as a screen-size event.
  void reportSize();
  // Keys that went down (not repeats) since the last call (for the driver's own shortcuts).
  void takeKeys(std::vector<Key>& out);

 private:
  Vec2 toPixels(float windowX, float windowY) const;
  const GlWindow& window_;
  std::vector<InputEvent> queue_;
  std::vector<Key> keys_;
  bool held_[kKeyCount] = {};
  bool quit_ = false;
  bool mouseDown_ = false;
  long long finger_ = -1;  // the finger that plays the pointer, -1 none
};

// SDL key code to the engine's key (Key::None for keys it has no name for).
[[nodiscard]] Key keyFromSdl(int sdlKeycode);

}  // namespace eng
