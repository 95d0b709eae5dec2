#pragma once
// The open-world area's manager (on the area's root): exactly one target arrow shown, the next
// insect to catch by the saved "CurrentHudIndex"; bars and labels turned to the camera (only the
// shown ones are visited: the markers report their showing and hiding); one random-walk
// step for every free wandering insect each frame; and the player's catch radius applied to
// every detection sphere.
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class AiMovement;
class FacingMarker;
class LookAtCamera;
class CanvasLook;

class LookAtManager : public eng::Behaviour {
 public:
  ENG_COMPONENT(LookAtManager)

  std::vector<eng::Ref<LookAtCamera>> filler;
  std::vector<eng::Ref<CanvasLook>> canvas;
  // Target indicators in order: indicator k points at the k-th insect to catch.
  std::vector<eng::Ref<eng::GameObject>> hud;
  // Index of the indicator shown; the saved value replaces it when present.
  int currentHudIndex = 0;
  std::vector<eng::Ref<eng::SphereCollider>> sphereColliders;
  std::vector<eng::Ref<AiMovement>> aiMovements;

  void awake() override;
  void start() override;
  void update() override;

  // Every detection sphere under the character's `openWorldCharacters` gets radius x.
  void GetColliders(eng::Vec3 SizeVariable);
  // The current target was caught: the next indicator shows (none after the last).
  void ObjectTurnedOff();
  void HideAllArrows();
  void ShowNextArrows();
  // Indices outside `hud` do nothing.
  void ShowArrow(int index);
  void HideArrow(int index);

 private:
  friend class FacingMarker;
  void adopt(FacingMarker& m);
  void addShown(FacingMarker& m);
  void removeShown(FacingMarker& m);

  std::vector<eng::SphereCollider*> scratch_;
  // The gathered markers whose objects are active now, in no particular order, each with its
  // transform (what the frame turns).
  struct Shown {
    eng::Ref<FacingMarker> marker;
    eng::Ref<eng::Transform> transform;
  };
  std::vector<Shown> shown_;
  std::vector<eng::Transform*> turning_;  // this frame's shown transforms, turned together
};

}  // namespace game
