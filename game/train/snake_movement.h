#pragma once
// The train's head and its ordered cars. tailObjects[0] is the head itself, [1] the first car
// (dressed as the engine), then the other cars, the last car last. Cars are copies of
// tailPrefab; each follows the entry ahead of it (TailMovement). Adding appends a car on the
// last one and ripples an animation down the train; removing takes out entry 2 and lets
// entry 3 follow entry 1, so the list never has a gap. Routines that overlap (an add while
// another ripples) each read the list as it is at every step.
//
// A car's children, by index: 0 and 1 play the colour clip, 3 is shown once on the first car,
// 4 plays the ripple clip, 5 is the compartment (PassegersInSidetrain).
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/path/path_mover.h"

namespace game {

class PassegersInSidetrain;
class PathFollower1;
class TailMovement;

class SnakeMovement : public eng::Behaviour {
 public:
  ENG_COMPONENT(SnakeMovement)

  static inline eng::ClassWide<eng::Ref<SnakeMovement>> Instance;
  [[nodiscard]] static SnakeMovement* Get() { return Instance.get().get(); }

  // Child slots of a car.
  static constexpr int kColourPartA = 0;
  static constexpr int kColourPartB = 1;
  static constexpr int kFirstCarBadge = 3;
  static constexpr int kRipplePart = 4;
  static constexpr int kCompartment = 5;

  int TotalSkipOxigen = 0;
  float speed = 2;           // the head's own forward drift, units per second
  float rotationSpeed = 180;  // debug turn rate, degrees per second; +5 per car added
  std::string ColorName;
  std::vector<eng::Ref<eng::GameObject>> tailObjects;
  eng::Ref<eng::GameObject> tailPrefab;
  eng::Ref<eng::Transform> CylendarsParent;
  eng::Ref<eng::GameObject> BusCounter;
  float nextStackPosition = 0;
  float stackOffset = 0;
  eng::Ref<eng::Transform> Skeleton;
  bool MainSnake1 = false;  // a removed car is also detached from its parent
  bool MainSnake2 = false;
  bool MainbSnake3 = false;
  eng::Ref<eng::Transform> target;
  eng::Ref<eng::PathMover> SP1;
  eng::Ref<eng::PathMover> SP2;
  eng::Ref<PathFollower1> pathFollwer1;  // only their `speed` is written: 0 on stop, 20 on start
  eng::Ref<PathFollower1> pathFollwer2;
  int a = 1;
  bool IsFailOnDes = false;
  eng::Ref<eng::GameObject> Cylendar;
  eng::Ref<eng::Transform> Mover2;
  float mover = 0;
  int BoxInCount = 0;

  eng::Routine AddTail();
  void Addcylendar();
  eng::Routine SubtractTailFast();
  eng::Routine SubtractTail();
  eng::Routine SubtractTail2();
  void StartSubtractTrain();
  void StopPlayer();
  void StopPlayerLast();
  void StopPlayerDestroytrain();
  void StopPlayerWait2();
  void StopPlayerWait23();
  void StartPlayer();
  eng::Routine DestroyTrain();
  eng::Routine DestroyTrain2();
  eng::Routine DestroyTrainDum();
  eng::Routine DestroyTrainDum2();
  void Wait12();
  void wait();
  void Wait();
  void waitthis();
  eng::Routine WaitSpeedDec();
  eng::Routine Lerp5();
  eng::Routine Lerp6();
  eng::Routine Lerp7();
  eng::Routine Lerp8();
  void Activate() {}
  void Deactivate() {}
  void Reposition() {}

  // The crash that blows the train apart, from a game event: logs "Destroy", sets IsFailOnDes,
  // starts DestroyTrain and stops the train.
  void DestroyFromFail();

  // Cars behind the head (entries 1 .. last).
  [[nodiscard]] int carCount() const { return tailObjects.empty() ? 0 : static_cast<int>(tailObjects.size()) - 1; }
  // The compartment of entry i (child 5), or null with an error naming the entry.
  [[nodiscard]] PassegersInSidetrain* compartmentOf(int entry) const;

  void awake() override;
  void start() override;
  void fixedUpdate() override;

 private:
  void playColour(int entry);
  void freezeCars();
  void setChildFSpeedZero();
  void setFollowerSpeeds(int speed);
  void pauseMovers();
  eng::Routine crowdFalls();
};

}  // namespace game
