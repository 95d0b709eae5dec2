#pragma once
// Markers of the open-world area: a HUD target indicator (points at its target from the screen
// edge; the screen reads `target`), the bar- and label-facing markers, and the small empty ones.
#include "engine/engine.h"

namespace game {

class TargetIndicator : public eng::Component {
 public:
  ENG_COMPONENT(TargetIndicator)
  eng::Ref<eng::Transform> target;
};

class LookAtManager;

// Turned to face the main camera each frame by the area's manager while its object is active:
// it tells the manager when it is shown and hidden, so the manager walks only the shown ones.
class FacingMarker : public eng::Component {
 public:
  FacingMarker() = default;
  // A copy belongs to no manager until one gathers it.
  FacingMarker(const FacingMarker& o) : eng::Component(o) {}

  void onEnable() override;
  void onDisable() override;

 private:
  friend class LookAtManager;
  eng::Ref<LookAtManager> manager_;
  int slot_ = -1;   // in the manager's list of shown markers
  bool shown_ = false;
};

// A bar over a wanderer.
class LookAtCamera final : public FacingMarker {
 public:
  ENG_COMPONENT(LookAtCamera)
};

// A floating label (a wanderer's level number).
class CanvasLook final : public FacingMarker {
 public:
  ENG_COMPONENT(CanvasLook)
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
