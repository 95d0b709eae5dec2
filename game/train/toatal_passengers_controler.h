#pragma once
// The crowd at a stop (ToatalPassengersControler, on the object named "BusCounter") and the
// passengers getting off the train (ToatalPassengersControler1).
//
// Getting off: while the secondary button is held a new PassengersMove20 starts every frame;
// each pass shows the next waiting figure, sets it walking, and hides one seat figure of the
// car being emptied (LoopCount / SwitchBox, shared by every running pass). The desktop stand-in
// for the secondary button is the key E.
#include <vector>

#include "engine/engine.h"
#include "engine/input/key.h"

namespace game {

class ToatalPassengersControler : public eng::Behaviour {
 public:
  ENG_COMPONENT(ToatalPassengersControler)

  std::vector<eng::Ref<eng::GameObject>> PassengersList;  // each with a NavAgent and a `player`
  int CounterPassengers = 0;

  void PassengersStop();
  void PassengersMove();
  void Destroy();

  void start() override;
};

class ToatalPassengersControler1 : public eng::Behaviour {
 public:
  ENG_COMPONENT(ToatalPassengersControler1)

  static constexpr eng::Key kSecondaryButton = eng::Key::E;

  static inline eng::ClassWide<eng::Ref<ToatalPassengersControler1>> instance;
  [[nodiscard]] static ToatalPassengersControler1* Get() { return instance.get().get(); }

  std::vector<eng::Ref<eng::GameObject>> PassengersList;
  int CounterPassengers = 0;
  int LoopCount = 0;
  int SwitchBox = 1;

  void PassengersStop();
  void Destroy();
  void Wait();
  eng::Routine PassengersMove20();
  eng::Routine PassengersMove45();
  eng::Routine PassengersMove70();
  eng::Routine Lerp7();

  // Seat figures hidden by getting off so far.
  [[nodiscard]] int passengersLeft() const { return left_; }

  void awake() override;
  void start() override;
  void update() override;

 private:
  struct Pattern {
    int passes;
    double hideAfter;
    bool hideEveryPass;
    int wrapAt;      // LoopCount wraps to 0 at this value ...
    bool wrapAbove;  // ... or once it exceeds it
  };
  eng::Routine getOff(Pattern p);
  void setAllSpeeds(float speed);
  int left_ = 0;
};

// A crowd passenger: it walks its navigation agent to Target, and when told it drops as a
// physics body.
class player : public eng::Behaviour {
 public:
  ENG_COMPONENT(player)

  eng::Ref<eng::Transform> Target;
  eng::Vec3 Tar{};

  void Wait();
  void Wait2();

  void update() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void drop(bool disableAgent);
};

}  // namespace game
