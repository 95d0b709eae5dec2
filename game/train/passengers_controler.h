#pragma once
// The boarding volume. A passenger that walks in is counted (Triggers.TotalPassengersIn) and
// shown seated: with T the new count, car 1 (the last car) takes T <= 12 and car k >= 2 takes
// 10k - 8 <= T <= 10k + 3, counted from the end of the train. Box<k> is the next seat of car
// k; the seventh seat of a car plays its expand animations. The ranges overlap at their ends,
// so some passengers fill a seat in two cars.
#include <array>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class PassengersControler : public eng::Behaviour {
 public:
  ENG_COMPONENT(PassengersControler)

  static constexpr int kCars = 14;  // cars that take boarding passengers

  std::vector<eng::Ref<eng::GameObject>> PassengersList;
  int CounterPassengers = 0;
  eng::Ref<eng::Transform> Parent;
  // Box1 .. Box20: the next seat of car k is Box[k - 1]. Box15 to Box20 are never used.
  std::array<int, 20> Box{};

  void AddPassengers(eng::GameObject& Obj);

  // The cars (1 = the last car) whose range holds passenger number `T`, in rising order.
  // Returns how many were written to `out`.
  static int carsForPassenger(int T, std::array<int, 2>& out);

  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerStay(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

 private:
  void board(eng::GameObject& passenger);
};

}  // namespace game
