/*
 * Turns passengers that touch the volume into seated figures. Entering leads to board, which hides
 * the passenger, raises the shared count and uses the new count to pick the cars whose next seat
 * is shown. Separately, a passenger staying in the volume is attached to Parent and released again
 * on exit.
 */
#include "game/train/passengers_controler.h"

#include "game/flow/haptics.h"
#include "game/train/passegers_in_sidetrain.h"
#include "game/train/snake_movement.h"
#include "game/train/triggers.h"

namespace game {

namespace {
constexpr int kExpandSeat = 6;  // the seventh figure of a car widens it
}

void PassengersControler::AddPassengers(eng::GameObject& Obj) {
  PassengersList.emplace_back(&Obj);
  if (PassengersList.size() > 1) eng::Debug::log("List");
}

// T = 12 fits car 1 and car 2 (12 to 23), so `out` becomes {1, 2}; T = 15 gives just {2}. Ranges
// two cars apart do not meet, so two slots are enough. Above 143, the end of car 14, the result is
// 0.
int PassengersControler::carsForPassenger(int T, std::array<int, 2>& out) {
  int n = 0;
  for (int k = 1; k <= kCars && n < 2; ++k) {
    const bool inRange = k == 1 ? T <= 12 : (T >= 10 * k - 8 && T <= 10 * k + 3);
    if (inRange) out[n++] = k;
  }
  return n;
}

void PassengersControler::board(eng::GameObject& passenger) {
  Haptics::Peek();
  auto* hub = Triggers::Get();
  if (!hub) {
    eng::Debug::logError("PassengersControler: no Triggers in the scene to count the passenger");
    return;
  }
  // Counting comes before the train is looked up, so a passenger is counted and hidden even when
  // no car can seat it.
  hub->TotalPassengersIn += 1;
  const int T = hub->TotalPassengersIn;
  passenger.setActive(false);
  auto* snake = SnakeMovement::Get();
  if (!snake) return;
  std::array<int, 2> cars{};
  const int n = carsForPassenger(T, cars);
  const int length = static_cast<int>(snake->tailObjects.size());
  for (int j = 0; j < n; ++j) {
    const int k = cars[j];
    // With a head and three cars the length is 4: car 1 is entry 3 and car 3 is entry 1. Entry 0
    // is the head, which seats nobody.
    const int entry = length - k;  // car k counted from the end of the list
    if (entry < 1) continue;       // beyond the train's length
    auto* compartment = snake->compartmentOf(entry);
    if (!compartment) continue;
    // A reference, so the increment below is kept in Box for the next passenger.
    int& seat = Box[static_cast<size_t>(k - 1)];
    compartment->setSeat(seat, true);
    if (seat == kExpandSeat) compartment->LoopOnBlend();
    seat += 1;
  }
}

void PassengersControler::onTriggerEnter(eng::Collider& other) {
  eng::GameObject& go = other.gameObject();
  if (go.compareTag("Passengers")) board(go);
}

void PassengersControler::onTriggerStay(eng::Collider& other) {
  auto* parent = Parent.get();
  if (!parent || !other.gameObject().compareTag("Passengers")) return;
  eng::Transform& t = other.gameObject().transform();
  // The test avoids setting the same parent again on repeated contacts.
  if (t.parent() != parent) t.setParent(parent);
}

void PassengersControler::onTriggerExit(eng::Collider& other) {
  eng::Transform& t = other.gameObject().transform();
  if (other.gameObject().compareTag("Passengers") && Parent.get() && t.parent() == Parent.get()) {
    t.setParent(nullptr);
    eng::Debug::log("ddd");
  }
}

}  // namespace game
