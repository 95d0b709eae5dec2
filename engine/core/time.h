#pragma once
// Frame time. deltaTime = min(real frame length, 1/3 s) * timeScale; inside a fixed step it
// reads fixedDeltaTime, as the hooks of that step expect.
#include <cstdint>

#include "engine/event/event.h"

namespace eng {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();          // game time since start
  static float unscaledTime();  // real time since start
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float s);
  static float timeScale();
  static void setTimeScale(float s);
  static uint64_t frameCount();
  static bool inFixedTimeStep();
};

// The app around the game: frame rate, the host's pause notifications and quitting.
class Application {
 public:
  static void setTargetFrameRate(int fps);
  static int targetFrameRate();

  // The host went to the background (true) or came back (false). Delivered at once.
  static inline Event<bool> onApplicationPause;
  static void notifyPause(bool paused) { onApplicationPause.invoke(paused); }

  // Asks the app to close: the driver that runs the frames stops at the end of this frame.
  static void quit();
  [[nodiscard]] static bool quitRequested();
};

}  // namespace eng
