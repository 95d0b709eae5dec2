#pragma once
// The racers' path followers: each physics step a follower advances its racer by
// currentSpeed x step time along a bezier path and sets it on the path, facing along it. The
// step is scaled game time, so a change of the time scale speeds every racer up alike.
// Two members share the fields: PathFollower1, the one the race starts, boosts, stops and
// removes, whose speed changes only from outside; and PathFollower, which picks a random speed
// in [minSpeed, maxSpeed] at every interval and rests while `isMove` is set.
#include "engine/engine.h"
#include "engine/path/bezier_path.h"

namespace game {

class PathFollowerBase : public eng::Behaviour {
 public:
  eng::Ref<eng::BezierPath> pathCreator;
  eng::EndMode endOfPathInstruction = eng::EndMode::Stop;
  float distanceTravelled = 0;
  float minSpeed = 10;
  float maxSpeed = 30;
  bool checkplayer = false;  // kept for the editor
  float currentSpeed = 0;    // units per second; the race pads change it
  float timer = 0;
  float changeSpeedInterval = 4;
  int speed = 0;  // written by the train mode

  void start() override;
  void onDestroy() override;

 protected:
  // One step along the path at currentSpeed.
  void Move();
  // The path's points changed: carry on from the point nearest to where the racer is.
  void OnPathChanged();

  eng::ListenerToken changedToken_ = 0;
  eng::Ref<eng::BezierPath> subscribedPath_;
};

class PathFollower1 final : public PathFollowerBase {
 public:
  ENG_COMPONENT(PathFollower1)

  // The last follower created; nothing reads it.
  static inline eng::ClassWide<eng::Ref<PathFollower1>> Instance;

  void awake() override;
  void fixedUpdate() override;
};

class PathFollower final : public PathFollowerBase {
 public:
  ENG_COMPONENT(PathFollower)

  bool isMove = false;

  void start() override;
  void fixedUpdate() override;
};

}  // namespace game
