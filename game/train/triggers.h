#pragma once
// The contact hub of the train mode, on the player's object. It turns the named and tagged
// objects along the track into train events: stops, pickups, hurdles, speed zones, jumps, the
// last point and the finish. It also drives the camera states (booleans of the animation
// controller on the object tagged "Camera") and draws the head to the lane of TargetLast while
// IsPlayerLerp is set.
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class SnakeMovement;

class Triggers : public eng::Behaviour {
 public:
  ENG_COMPONENT(Triggers)

  static inline eng::ClassWide<eng::Ref<Triggers>> instance;
  [[nodiscard]] static Triggers* Get() { return instance.get().get(); }

  eng::Ref<SnakeMovement> MainSnake1;
  eng::Ref<SnakeMovement> MainStake2;
  eng::Ref<SnakeMovement> MainStake3;
  eng::Ref<eng::GameObject> CamStstes;
  eng::Ref<eng::GameObject> UpTrack;
  eng::Ref<eng::GameObject> SkellActivate;
  eng::Ref<eng::GameObject> Target;
  eng::Ref<eng::GameObject> AICollider1;
  eng::Ref<eng::GameObject> AICollider2;
  eng::Ref<eng::GameObject> DollerIns;
  eng::Ref<eng::GameObject> Boy1Naked, Boy1Cloth, Boy2Naked, Boy2Cloth, Girl1Naked, Girl1Cloth, Girl2Naked,
      Girl2Cloth;
  eng::Ref<eng::GameObject> Lastrow;
  eng::Ref<eng::GameObject> Confetty;
  bool IsPlayerLerp = false;
  bool SecondControl = false;
  eng::Ref<eng::Transform> TargetLast;
  int TotalPassengersIn = 0;
  eng::Ref<eng::GameObject> CoinPickParticles;
  eng::Ref<eng::GameObject> CanvasText;
  eng::Ref<eng::Transform> thiss;
  bool IsDestroyCylendars = false;
  bool FinalDes = false;

  void StartPlayer();
  void PickUp();
  void Pickrelease();
  void Last();
  void LastCam();
  void AddCoin(eng::Vec3 CoinPos);
  void FailControler();
  void UseGravity();
  void WaitToOffPlayerEnd();
  void WaitToOffPlayer() {}
  void wait() {}
  void InstaniateBoy1Naked() { spawnFigure(Boy1Naked); }
  void InstaniateBoy1Cloth() { spawnFigure(Boy1Cloth); }
  void InstaniateBoy2Naked() { spawnFigure(Boy2Naked); }
  void InstaniateBoy2Cloth() { spawnFigure(Boy2Cloth); }
  void InstaniateGirl1Naked() { spawnFigure(Girl1Naked); }
  void InstaniateGirl1Cloth() { spawnFigure(Girl1Cloth); }
  void InstaniateGirl2Naked() { spawnFigure(Girl2Naked); }
  void InstaniateGirl2Cloth() { spawnFigure(Girl2Cloth); }

  // How the run ended, for the drivers: the last point, the finish line or the crash.
  enum class Ending { None, LastPoint, Finish, Crash };
  [[nodiscard]] Ending ending() const { return ending_; }

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerStay(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

 private:
  void setCamera(const char* state, bool on);
  void spawnFigure(const eng::Ref<eng::GameObject>& figure);
  void jump(int power);
  void crash();
  Ending ending_ = Ending::None;
};

}  // namespace game
