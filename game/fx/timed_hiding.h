#pragma once
// Objects that hide themselves a while after they show: DisableAfterTime waits `waitTime`
// seconds in a routine, Deactivate schedules WaitToDeactivate() after `Time` seconds. Both start
// their wait afresh each time the object is shown again.
#include "engine/engine.h"

namespace game {

class DisableAfterTime : public eng::Behaviour {
 public:
  ENG_COMPONENT(DisableAfterTime)
  float waitTime = 1;

  void onEnable() override;

 private:
  eng::Routine HideLater();
};

class Deactivate : public eng::Behaviour {
 public:
  ENG_COMPONENT(Deactivate)
  static constexpr const char* kCall = "WaitToDeactivate";
  float Time = 1;

  void onEnable() override;
  void WaitToDeactivate();
};

}  // namespace game
