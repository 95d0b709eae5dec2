#pragma once
// A volume on a stage that runs the scene events a designer hooked to the insect's arrival:
// it shows the objects listed in `show` and calls the listeners of `onPlayerEnter` (the props'
// entry points: start a wave, start or stop a turret, throw, slow motion). Listeners travel with
// a copied stage, and handles they hold point into the copy.
#include <vector>

#include "engine/engine.h"

namespace content {

class SceneEventZone : public eng::Behaviour {
 public:
  ENG_COMPONENT(SceneEventZone)

  std::vector<eng::Ref<eng::GameObject>> show;
  eng::UIEvent<> onPlayerEnter;
  bool once = true;  // later entries (after a revive) do nothing

  void onTriggerEnter(eng::Collider& other) override;
  [[nodiscard]] int entries() const { return entries_; }

 private:
  int entries_ = 0;
};

}  // namespace content
