#pragma once
// The area's edges: a wandering insect (tagged "SquidMan") that walks into one is put back
// where its detection sphere started, so no wanderer leaves the area. And the reveal of a
// scene object when the player's insect arrives somewhere.
#include "engine/engine.h"

namespace game {

class BoundryDetection : public eng::Behaviour {
 public:
  ENG_COMPONENT(BoundryDetection)
  void onTriggerEnter(eng::Collider& other) override;
};

class OnOpenWorldCharacter : public eng::Behaviour {
 public:
  ENG_COMPONENT(OnOpenWorldCharacter)
  eng::Ref<eng::GameObject> character_G;

  void onEnable() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  bool enabledOnce_ = false;
};

}  // namespace game
