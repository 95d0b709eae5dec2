#pragma once
// The open-world area's manager. Here: the target arrows, exactly one shown at a time, the
// next insect to catch by the saved "CurrentHudIndex". Bar and label facing, the wanderers'
// random walk and the detection radii join it with the open-world movement.
#include <vector>

#include "engine/engine.h"

namespace game {

class LookAtManager : public eng::Behaviour {
 public:
  ENG_COMPONENT(LookAtManager)

  // Target indicators in order: indicator k points at the k-th insect to catch.
  std::vector<eng::Ref<eng::GameObject>> hud;
  // Index of the indicator shown; the saved value replaces it when present.
  int currentHudIndex = 0;

  void start() override;

  // The current target was caught: the next indicator shows (none after the last).
  void ObjectTurnedOff();
  void HideAllArrows();
  void ShowNextArrows();
  // Indices outside `hud` do nothing.
  void ShowArrow(int index);
  void HideArrow(int index);
};

}  // namespace game
