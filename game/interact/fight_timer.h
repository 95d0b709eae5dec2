#pragma once
// A countdown label: from maxTime down by one every resetFactor seconds of physics time; at
// zero the label goes and the no-thanks control appears. It counts once per creation.
#include "engine/engine.h"

namespace eng {
class Text;
class DesignedTween;
}  // namespace eng

namespace game {

class FightTimer : public eng::Behaviour {
 public:
  ENG_COMPONENT(FightTimer)

  eng::Ref<eng::GameObject> noThanks;
  eng::Ref<eng::Text> timerText;
  eng::Ref<eng::DesignedTween> textAnimation;  // optional
  float timePassed = 0;                         // seconds left
  float fillerTime = 0;
  float maxTime = 10;
  float resetFactor = 1;  // seconds per tick
  float timer = 0;
  bool isFightStarted = false;

  void InitializeTimer();

  void awake() override;
  void fixedUpdate() override;
};

}  // namespace game
