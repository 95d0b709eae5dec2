#pragma once
// One car's passenger compartment (child 5 of every car). Its own first children are the
// seat figures that boarding shows and getting off hides; the dressing (door, engine, box,
// intact and wrecked bodies, the shape animations) sits after them.
#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

class PassegersInSidetrain : public eng::Behaviour {
 public:
  ENG_COMPONENT(PassegersInSidetrain)

  static constexpr int kSeats = 12;

  std::string ChacatresInt;
  int Counter = 0;
  int CounterForAssign = 0;
  std::vector<eng::Ref<eng::GameObject>> Blend;  // shape animations; the first six are used
  bool IsComplete = false;
  bool IsThis = false;
  eng::Ref<eng::GameObject> TrainBodyOrg;
  eng::Ref<eng::GameObject> BOx2Des;
  eng::Ref<eng::GameObject> Engine;
  eng::Ref<eng::GameObject> TrainBox;
  eng::Ref<eng::GameObject> TrainBodyDestroy;
  eng::Ref<eng::GameObject> Child1, Child2, Child3, Child4, Child5, Child6, Child7, Child8, Child9, Child10,
      Child11, Child12;
  eng::Ref<eng::GameObject> Door5;

  void DoorAnim();
  void DoorClose();
  void Enginedes();
  void RagDollActivate();
  void PassengersOn() { Counter += 1; }
  void LoopOnBlend();
  void LoopOnBlendDestory();
  void CharacterRigidbody() {}

  // Shows or hides the seat figure at child `index`; false when there is no such child.
  bool setSeat(int index, bool shown);
  // Seat figures shown now.
  [[nodiscard]] int seatedCount() const;

  void start() override;

 private:
  void playBlend(const char* const* clips);
  [[nodiscard]] eng::Ref<eng::GameObject> seatFigure(int i) const;
};

}  // namespace game
