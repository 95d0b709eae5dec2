/*
 * Moves crowd figures by writing the speed of their navigation agents: zero halts them, 20 sets
 * them walking. The stop's controller does this on request for its whole list, while the second
 * controller polls a button each frame and starts routines that show waiting figures and hide seat
 * figures on the train. Those routines can overlap and share LoopCount and SwitchBox, so together
 * they advance a single seat cursor. Each walker re-aims itself at its target, and either
 * controller's Destroy can turn its walkers into falling bodies.
 */
#include "game/train/toatal_passengers_controler.h"

#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "game/train/passegers_in_sidetrain.h"
#include "game/train/snake_movement.h"
#include "game/train/triggers.h"

namespace game {

namespace {
constexpr float kWalkSpeed = 20;

void setSpeed(const eng::Ref<eng::GameObject>& go, float speed) {
  if (auto* g = go.get())
    if (auto* agent = g->getComponent<eng::NavAgent>()) agent->speed = speed;
}
}  // namespace

// --- the crowd at a stop ---

void ToatalPassengersControler::start() {
  if (auto* hub = Triggers::Get()) hub->SecondControl = false;
}

void ToatalPassengersControler::PassengersStop() {
  for (auto& p : PassengersList) setSpeed(p, 0);
}

void ToatalPassengersControler::PassengersMove() {
  eng::Debug::log("fff");
  for (auto& p : PassengersList) setSpeed(p, kWalkSpeed);
}

void ToatalPassengersControler::Destroy() {
  for (auto& p : PassengersList)
    if (auto* g = p.get())
      if (auto* walker = g->getComponent<player>()) walker->Wait();
}

// --- the passengers getting off ---

void ToatalPassengersControler1::awake() { instance = eng::Ref<ToatalPassengersControler1>(this); }

// Entry 0 of tailObjects is the head, so emptying begins with the first car.
void ToatalPassengersControler1::start() { SwitchBox = 1; }

void ToatalPassengersControler1::update() {
  // A held key starts another routine on every frame, and each makes 13 passes of its own. After
  // release the running routines finish their passes while the other branch zeroes all speeds each
  // frame.
  if (eng::Input::key(kSecondaryButton))
    startCoroutine(PassengersMove20());
  else
    PassengersStop();
}

void ToatalPassengersControler1::setAllSpeeds(float speed) {
  for (auto& p : PassengersList) setSpeed(p, speed);
}

void ToatalPassengersControler1::PassengersStop() { setAllSpeeds(0); }

void ToatalPassengersControler1::Destroy() {
  for (auto& p : PassengersList)
    if (auto* g = p.get())
      if (auto* walker = g->getComponent<player>()) walker->Wait2();
}

// Called by the timers that getOff sets. The list is read when the timer fires, so cars added in
// the meantime are hidden too.
void ToatalPassengersControler1::Wait() {
  auto* snake = SnakeMovement::Get();
  if (!snake) return;
  for (size_t i = 1; i < snake->tailObjects.size(); ++i)
    if (auto* c = snake->compartmentOf(static_cast<int>(i))) c->gameObject().setActive(false);
}

eng::Routine ToatalPassengersControler1::PassengersMove20() { return getOff({13, 5, true, 30, false}); }
// Twelve seats per car: LoopCount 11 steps to 12, exceeds 11, and returns to 0 on the next car.
eng::Routine ToatalPassengersControler1::PassengersMove45() { return getOff({70, 7, false, 11, true}); }
eng::Routine ToatalPassengersControler1::PassengersMove70() { return getOff({117, 10, false, 11, true}); }
eng::Routine ToatalPassengersControler1::Lerp7() { co_await eng::WaitForSeconds(0.02); }

// The seat index can run past the twelve figures of a compartment (LoopCount wraps at 30 for
// the short pattern) and the list of waiting figures can be shorter than the passes: both are
// skipped rather than read out of range.
eng::Routine ToatalPassengersControler1::getOff(Pattern p) {
  if (!p.hideEveryPass) invoke("Wait", p.hideAfter, [this] { Wait(); });
  for (int i = 0; i < p.passes; ++i) {
    if (p.hideEveryPass) invoke("Wait", p.hideAfter, [this] { Wait(); });
    LoopCount += 1;
    if (p.wrapAbove ? LoopCount > p.wrapAt : LoopCount == p.wrapAt) {
      LoopCount = 0;
      SwitchBox += 1;
    }
    if (static_cast<size_t>(i) < PassengersList.size())
      if (auto* walker = PassengersList[static_cast<size_t>(i)].get()) {
        walker->setActive(true);
        setSpeed(PassengersList[static_cast<size_t>(i)], kWalkSpeed);
      }
    // Once SwitchBox is past the last entry, figures are still shown but no seat is hidden. Only a
    // seat that is still active counts, so overlapping routines do not add the same hidden seat to
    // left_ twice.
    if (auto* snake = SnakeMovement::Get())
      if (SwitchBox < static_cast<int>(snake->tailObjects.size()))
        if (auto* c = snake->compartmentOf(SwitchBox))
          if (LoopCount < PassegersInSidetrain::kSeats && c->transform().getChild(LoopCount) &&
              c->transform().getChild(LoopCount)->gameObject().activeSelf()) {
            c->setSeat(LoopCount, false);
            left_ += 1;
          }
    co_await Lerp7();
  }
}

// --- a crowd passenger ---

void player::update() {
  auto* target = Target.get();
  if (!target) return;
  auto* agent = getComponent<eng::NavAgent>();
  // Speed zero doubles as the halt signal: a halted agent gets no new destination.
  if (agent && agent->isActiveAndEnabled() && agent->speed > 0) agent->setDestination(target->position());
}

void player::drop(bool disableAgent) {
  auto* body = getComponent<eng::Rigidbody>();
  if (!body) body = gameObject().addComponent<eng::Rigidbody>();
  // With the agent disabled, update no longer steers the falling figure.
  if (disableAgent)
    if (auto* agent = getComponent<eng::NavAgent>()) agent->setEnabled(false);
  body->useGravity = true;
  body->isKinematic = false;
  if (auto* capsule = getComponent<eng::CapsuleCollider>()) capsule->isTrigger = false;
}

// Once the hub has FinalDes set the figure stays as it is; without a hub it still drops.
void player::Wait() {
  auto* hub = Triggers::Get();
  if (hub && hub->FinalDes) return;
  drop(true);
}

// Ignores FinalDes and leaves the agent enabled, unlike Wait.
void player::Wait2() { drop(false); }

void player::onTriggerEnter(eng::Collider& other) {
  // An inactive figure also drops out of TrainStop::waitingCount.
  if (other.gameObject().name() == "DesLast") gameObject().setActive(false);
}

}  // namespace game
