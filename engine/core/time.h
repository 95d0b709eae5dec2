#pragma once
// Frame time. deltaTime = min(real frame length, 1/3 s) * timeScale; inside a fixed step it
// reads fixedDeltaTime, as the hooks of that step expect.
#include <cstdint>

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

class Application {
 public:
  static void setTargetFrameRate(int fps);
  static int targetFrameRate();
};

}  // namespace eng
