#include "game/flow/fps_checker.h"

#include <cstdio>

namespace game {

void FPSChecker::start() { timeleft = updateInterval; }

// A frame's rate is time scale / scaled step (= 1 / real step). A paused game has a zero step:
// such frames are left out rather than divided by.
void FPSChecker::update() {
  const float step = eng::Time::deltaTime();
  if (step <= 0) return;
  timeleft -= step;
  accum += eng::Time::timeScale() / step;
  ++frames;
  if (timeleft <= 0) {
    fps = accum / static_cast<float>(frames);
    if (eng::Text* t = fpsText.get()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(fps));
      t->text.assign(buf);  // reuses the text's storage: no allocation in steady state
    }
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
  }
}

}  // namespace game
