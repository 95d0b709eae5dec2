#pragma once
// A wandering insect of the open-world area (on its root, beside its collectable). Dropped onto
// the ground (an object tagged "Planet") it waits a second, turns to a random heading and walks
// straight ahead; the area's manager takes its steps. Bumping into a weaker insect ahead of it,
// it eats it. On a round planet (`keepBody`) it keeps its rigid body, so the planet's pull holds
// it on the surface while it walks.
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace VANTORIX::InteractSyetem {
class Collectable;
}

namespace game {

class AiMovement : public eng::Behaviour {
 public:
  ENG_COMPONENT(AiMovement)

  // Half the forward cone (degrees) in which a bumped insect counts as ahead.
  static constexpr float kAheadAngle = 30;

  int index = 0;
  eng::Ref<eng::GameObject> aiSponPoint;
  std::vector<eng::Ref<eng::Transform>> sponPoint;
  bool canMove = false;
  bool canRoate = false;
  bool gameStarted = false;
  float speed = 1;
  eng::Ref<eng::Transform> child;
  eng::Vec3 destination;
  uint32_t layerMask = eng::Physics::kAllLayers;
  eng::Vec3 surfaceNormal, forwardRelativeToSurfaceNormal;
  eng::Ref<VANTORIX::InteractSyetem::Collectable> collectable;
  float CurrentAngle = 0;
  // A wanderer of a round planet: the landing keeps its body (the planet's pull needs it).
  bool keepBody = false;

  void awake() override;
  void onEnable() override;
  void onCollisionEnter(const eng::Collision& collision) override;

  // One step along its own forward axis.
  void RandomWalk();
  void CharacterMove();
  eng::Routine Spawn();
  void CharecterConstraints();
  void Rotation();
  // `ai` lies within the forward cone; the signed angle is kept in CurrentAngle.
  bool CheckAngle(const eng::Transform& ai);
  void OnAiCollection(eng::GameObject& AiInsect);

 private:
  bool enabledOnce_ = false;
};

}  // namespace game
