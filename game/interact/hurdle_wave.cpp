#include "game/interact/hurdle_wave.h"

namespace game {

void HurdleWave::start() { startCoroutine(PlayAnimation()); }

void HurdleWave::StartAnimation() { startCoroutine(PlayAnimation()); }

eng::Routine HurdleWave::PlayAnimation() {
  // By index: the list may be changed by a scene event while the wave waits.
  for (size_t i = 0; i < animatedHurdles.size(); ++i) {
    if (eng::DesignedTween* t = animatedHurdles[i].get()) t->restart();
    co_await eng::WaitForSeconds{speed};
  }
}

}  // namespace game
