#pragma once
// A loading screen whose slider fills in growing steps and which hides itself when full.
#include "engine/engine.h"
#include "engine/ui/slider.h"

namespace Loading {

class LoadingScreen : public eng::Component {
 public:
  ENG_COMPONENT(LoadingScreen)

  static constexpr float kStepGrowth = 0.001f;
  static constexpr double kStartSceneDelay = 1.8;

  float delay = 0.07f;  // seconds between slider steps
  eng::Ref<eng::Slider> slider;
  float timer = 0;  // current step size
  bool isComplete = false;

  // Hides the screen 1.8 s later and cancels its other pending delayed calls.
  void StartScene();

  void start() override;

 private:
  eng::Routine Fill();
};

}  // namespace Loading
