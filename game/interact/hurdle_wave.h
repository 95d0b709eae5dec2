#pragma once
// A row of obstacles that pop up one after another: each designed tween of the list restarts,
// then the wave waits `speed` seconds before the next. It plays when the wave first starts and
// again at every StartAnimation() (a scene event); a second call does not stop the first.
#include <vector>

#include "engine/engine.h"

namespace game {

class HurdleWave final : public eng::Behaviour {
 public:
  ENG_COMPONENT(HurdleWave)

  std::vector<eng::Ref<eng::DesignedTween>> animatedHurdles;
  float speed = 0.3f;  // seconds between two hurdles

  void start() override;
  void StartAnimation();

 private:
  eng::Routine PlayAnimation();
};

}  // namespace game
