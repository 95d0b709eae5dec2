/*
 * Runs a coroutine that advances the slider by ever larger steps until it reaches its maximum,
 * then deactivates the object.
 */
#include "game/flow/loading_screen.h"

namespace Loading {

void LoadingScreen::start() {
  isComplete = false;
  startCoroutine(Fill());
}

eng::Routine LoadingScreen::Fill() {
  while (!isComplete) {
    co_await eng::WaitForSeconds{delay};
    // From zero, the steps are 0.001, 0.002, 0.003, so the slider reads 0.001, 0.003, 0.006.
    timer += kStepGrowth;
    eng::Slider* s = slider.get();
    if (s && s->value() != s->maxValue) {
      s->setValue(s->value() + timer);
    } else {
      // Without a slider there is nothing to wait for.
      gameObject().setActive(false);
      isComplete = true;
    }
  }
}

void LoadingScreen::StartScene() {
  cancelInvoke();
  invoke("StartScene", kStartSceneDelay, [this] { gameObject().setActive(false); });
}

}  // namespace Loading
