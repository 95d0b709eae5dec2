#pragma once
// One car of the train: each physics step while Snake1 is set it turns to face the car ahead
// and closes the fraction clamp(step * speed, 0, 1) of the distance to it, so a car trails its
// target by a gap that grows with the train's speed. It also reacts to the skeleton during a
// hurdle contact (one car lost per car touching it) and to the colour pickups.
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class SnakeMovement;

class TailMovement : public eng::Behaviour {
 public:
  ENG_COMPONENT(TailMovement)

  float speed = 0;  // 6 once following
  std::string PlayerTag;
  eng::Ref<eng::GameObject> tailTarget;
  eng::Ref<eng::GameObject> OrnagePAty;
  eng::Ref<eng::GameObject> GreenParty;
  eng::Ref<eng::GameObject> YellowPArty;
  eng::Vec3 tailTargetPosition{};
  eng::Vec3 tailTargetPosition2{};
  eng::Ref<SnakeMovement> mainSnake1;
  eng::Ref<SnakeMovement> mainSnake2;
  eng::Ref<SnakeMovement> mainSnake3;
  eng::Ref<SnakeMovement> MainSkeleton;
  bool Snake1 = false;  // following is on
  bool Snake2 = false;
  bool Snake3 = false;
  bool Skeleton = false;
  eng::Ref<eng::GameObject> animation;

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine loseCarToSkeleton();
};

}  // namespace game
