#pragma once
// Markers of the open-world area: a HUD target indicator (points at its target from the screen
// edge; the screen reads `target`), the bar-facing marker, and the small empty ones.
#include "engine/engine.h"

namespace game {

class TargetIndicator : public eng::Component {
 public:
  ENG_COMPONENT(TargetIndicator)
  eng::Ref<eng::Transform> target;
};

// Turned to face the main camera by the area's manager each frame.
class LookAtCamera : public eng::Component {
 public:
  ENG_COMPONENT(LookAtCamera)
};

class TargetGiver : public eng::Component {
 public:
  ENG_COMPONENT(TargetGiver)
};

class SquidManDetection : public eng::Component {
 public:
  ENG_COMPONENT(SquidManDetection)
};

class AiObjects : public eng::Component {
 public:
  ENG_COMPONENT(AiObjects)
};

}  // namespace game

namespace game {

// Marks the castle set inside the free-play environment.
class FindFreeplay : public eng::Component {
 public:
  ENG_COMPONENT(FindFreeplay)
};

}  // namespace game
