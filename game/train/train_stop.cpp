/*
 * Runs a one-way sequence for one station: the head's contact arms it, the train's halt sets the
 * crowd walking, and the next movement stops the crowd and releases the camera. Nothing leads out
 * of Left, so a station serves only once.
 */
#include "game/train/train_stop.h"

#include "game/train/toatal_passengers_controler.h"
#include "game/train/triggers.h"

namespace game {

// Only the head's own body volume counts; the cars pass through the stop too.
void TrainStop::onTriggerEnter(eng::Collider& other) {
  if (phase_ != Phase::Waiting || other.gameObject().name() != "capsulCollider") return;
  phase_ = Phase::Arriving;
}

int TrainStop::waitingCount() const {
  auto* c = crowd.get();
  if (!c) return 0;
  int n = 0;
  for (auto& p : c->PassengersList)
    if (auto* g = p.get(); g && g->activeSelf()) ++n;
  return n;
}

void TrainStop::update() {
  auto* mover = trainMover.get();
  if (!mover) return;
  // A paused mover and one that is not moving both count as halted.
  const bool halted = mover->isPaused() || !mover->isMoving();
  if (phase_ == Phase::Arriving && halted) {
    phase_ = Phase::Standing;
    if (auto* c = crowd.get()) c->PassengersMove();
  } else if (phase_ == Phase::Standing && !halted) {
    phase_ = Phase::Left;
    if (auto* c = crowd.get()) c->PassengersStop();
    if (auto* hub = Triggers::Get()) hub->Pickrelease();
  }
}

}  // namespace game
