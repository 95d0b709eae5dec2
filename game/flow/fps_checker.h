#pragma once
// A frames-per-second counter: the mean of the per-frame rate over each `updateInterval`.
#include "engine/engine.h"
#include "engine/ui/text.h"

namespace game {

class FPSChecker : public eng::Behaviour {
 public:
  ENG_COMPONENT(FPSChecker)

  float updateInterval = 0.5f;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  float fps = 0;
  eng::Ref<eng::Text> fpsText;

  void start() override;
  void update() override;
};

}  // namespace game
