/*
 * Runs the train as a list: tailObjects holds the head at entry 0 and the cars behind it in order.
 * AddTail appends a car and animates the row, the subtract routines take out entry 2, the stop
 * methods freeze the cars and open their doors, StartPlayer sets them going again, and the destroy
 * routines wreck the cars from the back. Much of this runs as coroutines that can overlap, so the
 * list may change during a wait; loops that suspend reread its size or check the index again.
 */
#include "game/train/snake_movement.h"

#include <algorithm>

#include "engine/anim/clip_animation.h"
#include "engine/input/input.h"
#include "game/race/path_follower.h"
#include "game/race/race_player_controler.h"
#include "game/train/passegers_in_sidetrain.h"
#include "game/train/tail_movement.h"
#include "game/train/toatal_passengers_controler.h"
#include "game/train/triggers.h"

namespace game {

namespace {
constexpr float kCarStep = 12;       // Mover2 goes this far back for every car added
constexpr float kFollowSpeed = 6;    // TailMovement.speed while running
constexpr int kPathFollowerRun = 20;

eng::GameObject* entryObject(const std::vector<eng::Ref<eng::GameObject>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}
// Only the upper bound is tested, so `index` must not be negative.
eng::GameObject* childOf(eng::GameObject* car, int index) {
  if (!car || index >= car->transform().childCount()) return nullptr;
  return &car->transform().getChild(index)->gameObject();
}
// A null `name` calls play without a clip name; a missing object or animation component is
// skipped.
void playClip(eng::GameObject* go, const std::string* name) {
  if (!go) return;
  if (auto* anim = go->getComponent<eng::ClipAnimation>()) name ? anim->play(*name) : anim->play();
}
}  // namespace

void SnakeMovement::awake() { BusCounter = eng::GameObject::find("BusCounter"); }

void SnakeMovement::start() {
  a = 1;
  Instance = eng::Ref<SnakeMovement>(this);
  // The head has to be in the list before AddTail runs, because AddTail places the new car on the
  // last entry and gives up with an error when there is none.
  tailObjects.emplace_back(&gameObject());
  setChildFSpeedZero();
  invoke("Wait12", 0.2, [this] { Wait12(); });
  // The dressing below needs entry 1, which AddTail appends before its first wait.
  startCoroutine(AddTail());
  // The first car is dressed as the engine.
  if (auto* first = compartmentOf(1)) {
    if (auto* e = first->Engine.get()) e->setActive(true);
    if (auto* box = first->TrainBox.get()) box->setActive(false);
  }
}

PassegersInSidetrain* SnakeMovement::compartmentOf(int entry) const {
  // A negative entry becomes a huge size_t in the cast and fails the same bounds check as one past
  // the end, so both return null without an error message.
  eng::GameObject* car = entryObject(tailObjects, static_cast<size_t>(entry));
  if (!car) return nullptr;
  eng::GameObject* slot = childOf(car, kCompartment);
  auto* compartment = slot ? slot->getComponent<PassegersInSidetrain>() : nullptr;
  if (!compartment) eng::Debug::logError("SnakeMovement: car \"" + car->name() + "\" has no compartment as child 5");
  return compartment;
}

eng::Routine SnakeMovement::AddTail() {
  mover = -kCarStep;
  if (auto* m = Mover2.get()) {
    const eng::Vec3 p = m->localPosition();
    // Only z is carried over: a local position of (1, 2, -12) becomes (0, 0, -24).
    m->setLocalPosition({0, 0, p.z - kCarStep});
  }
  eng::GameObject* last = tailObjects.empty() ? nullptr : tailObjects.back().get();
  auto* prefab = tailPrefab.get();
  if (!last || !prefab) {
    eng::Debug::logError("SnakeMovement.AddTail: no car template or no train to add to");
    co_return;
  }
  // The new car is placed on the car that was last (its world position: the head sits under
  // another parent than the cars).
  const eng::Vec3 p = last->transform().position();
  BoxInCount += 1;
  // Each added car makes the head turn faster under the A and D keys in fixedUpdate.
  rotationSpeed += 5;
  eng::GameObject* car = eng::GameObject::instantiate(*prefab, p, eng::Quat::identity(), CylendarsParent.get());
  // PassegersInSidetrain::start compares its parent's name with "TrainBox1", so this format must
  // not change on its own.
  car->setName("TrainBox" + std::to_string(BoxInCount));
  tailObjects.emplace_back(car);
  Cylendar = car;

  // Ripple down the train, then the colour.
  for (size_t i = 1; i < tailObjects.size(); ++i) {
    // The size is read again on each pass, so a car added or removed during the waits changes how
    // far the ripple runs. With three cars it takes about 0.3 seconds.
    eng::Debug::log("List");
    playClip(childOf(tailObjects[i].get(), kRipplePart), nullptr);
    co_await Lerp6();
  }
  for (size_t i = 1; i < tailObjects.size(); ++i) {
    playColour(static_cast<int>(i));
    co_await Lerp5();
  }
  // The badge is shown once: whichever of AddTail and SubtractTailFast gets to this test first
  // sets `a` to 2, and later runs skip it.
  if (a == 1) {
    if (auto* badge = childOf(entryObject(tailObjects, 1), kFirstCarBadge)) badge->setActive(true);
    a = 2;
  }
}

// ColorName is read when the clip starts, so a colour changed during a run applies to the cars not
// yet reached.
void SnakeMovement::playColour(int entry) {
  eng::GameObject* car = entryObject(tailObjects, static_cast<size_t>(entry));
  playClip(childOf(car, kColourPartA), &ColorName);
  playClip(childOf(car, kColourPartB), &ColorName);
}

// Adds two cars, one now and one 0.2 seconds later. On a longer train the first run is still
// rippling when the second appends its car.
void SnakeMovement::Addcylendar() {
  startCoroutine(AddTail());
  invoke("wait", 0.2, [this] { wait(); });
}

void SnakeMovement::wait() { startCoroutine(AddTail()); }

eng::Routine SnakeMovement::SubtractTailFast() {
  // Four entries are the minimum because the car behind the removed one is relinked: head, A, B, C
  // becomes head, A, C, with C following A.
  if (tailObjects.size() < 4) co_return;
  eng::GameObject* removed = tailObjects[2].get();
  if (removed) {
    if (MainSnake1) removed->transform().setParent(nullptr);
    if (auto* tail = removed->getComponent<TailMovement>()) tail->Snake1 = false;
    // The car is hidden, not destroyed, and it leaves its parent only when MainSnake1 is set.
    removed->setActive(false);
  }
  // Entries 1 and 3 are positions before the removal. Erasing first would move this car to entry 2
  // and make index 3 wrong or out of range.
  if (auto* behind = tailObjects[3].get())
    if (auto* tail = behind->getComponent<TailMovement>()) tail->tailTarget = tailObjects[1];
  tailObjects.erase(tailObjects.begin() + 2);
  for (size_t i = 1; i < tailObjects.size(); ++i) {
    playColour(static_cast<int>(i));
    co_await Lerp5();
  }
  if (a == 1) {
    if (auto* badge = childOf(entryObject(tailObjects, 2), kFirstCarBadge)) badge->setActive(true);
    a = 2;
  }
  co_await eng::WaitForSeconds(2);
}

eng::Routine SnakeMovement::SubtractTail() {
  if (tailObjects.size() > 1) co_await eng::WaitForSeconds(1);
}

// Uncouples entry 2 but leaves it visible. Three entries are enough, since no car behind it is
// touched.
eng::Routine SnakeMovement::SubtractTail2() {
  if (tailObjects.size() < 3) co_return;
  if (auto* car = tailObjects[2].get()) {
    car->transform().setParent(nullptr);
    if (auto* tail = car->getComponent<TailMovement>()) tail->Snake1 = false;
  }
  tailObjects.erase(tailObjects.begin() + 2);
  co_return;
}

void SnakeMovement::StartSubtractTrain() { startCoroutine(SubtractTailFast()); }

// The stop variants share StopPlayerWait23. This one halts after 2 seconds and then calls PickUp,
// StopPlayerLast halts after 2 seconds without PickUp, and StopPlayerDestroytrain halts and calls
// PickUp at once.
void SnakeMovement::StopPlayer() {
  if (auto* t = Triggers::Get()) t->IsPlayerLerp = true;
  invoke("StopPlayerWait2", 2, [this] { StopPlayerWait2(); });
}

void SnakeMovement::StopPlayerLast() {
  if (auto* t = Triggers::Get()) t->IsPlayerLerp = true;
  invoke("StopPlayerWait23", 2, [this] { StopPlayerWait23(); });
}

void SnakeMovement::StopPlayerDestroytrain() {
  if (auto* t = Triggers::Get()) t->IsPlayerLerp = true;
  StopPlayerWait2();
}

void SnakeMovement::StopPlayerWait2() {
  StopPlayerWait23();
  if (auto* t = Triggers::Get()) t->PickUp();
}

// Halts the car followers, both path followers, the racer's forward run and the SP1 and SP2
// movers. StartPlayer sets them going again, except for the forward run, which it also keeps at
// zero.
void SnakeMovement::StopPlayerWait23() {
  if (auto* t = Triggers::Get()) t->SecondControl = true;
  freezeCars();
  setFollowerSpeeds(0);
  setChildFSpeedZero();
  pauseMovers();
}

void SnakeMovement::freezeCars() {
  for (size_t i = 1; i < tailObjects.size(); ++i) {
    eng::GameObject* car = tailObjects[i].get();
    if (!car) continue;
    if (auto* tail = car->getComponent<TailMovement>()) {
      tail->speed = 0;
      tail->Snake1 = false;
    }
    // The compartment is looked up apart from the follower, so a car without a TailMovement still
    // opens its door.
    if (auto* c = compartmentOf(static_cast<int>(i))) c->DoorAnim();
  }
}

void SnakeMovement::StartPlayer() {
  for (size_t i = 1; i < tailObjects.size(); ++i) {
    eng::GameObject* car = tailObjects[i].get();
    if (!car) continue;
    if (auto* tail = car->getComponent<TailMovement>()) {
      tail->setEnabled(true);
      // The earlier speed is not remembered, so a reduction made by WaitSpeedDec is lost after a
      // stop and a start.
      tail->speed = kFollowSpeed;
      tail->Snake1 = true;
    }
    if (auto* c = compartmentOf(static_cast<int>(i))) c->DoorClose();
  }
  setFollowerSpeeds(kPathFollowerRun);
  setChildFSpeedZero();
  if (auto* m = SP1.get()) m->resume();
  if (auto* m = SP2.get()) m->resume();
}

void SnakeMovement::setChildFSpeedZero() {
  if (auto* p = RacePlayerControler::Instance()) p->ChildFSpeed = 0;
}

void SnakeMovement::setFollowerSpeeds(int value) {
  if (auto* f = pathFollwer1.get()) f->speed = value;
  if (auto* f = pathFollwer2.get()) f->speed = value;
}

void SnakeMovement::pauseMovers() {
  if (auto* m = SP1.get()) m->pause();
  if (auto* m = SP2.get()) m->pause();
}

void SnakeMovement::Wait12() { pauseMovers(); }
void SnakeMovement::Wait() { setChildFSpeedZero(); }
void SnakeMovement::waitthis() { setChildFSpeedZero(); }

eng::Routine SnakeMovement::DestroyTrain() {
  // The test comes before the decrement: a size of 4 visits 3, 2, 1 and spares the head at 0. A
  // size of 1 or 0 skips the body altogether.
  for (size_t i = tailObjects.size(); i-- > 1;) {
    // A car may have been taken out during the last wait, which can leave i past the end.
    if (i >= tailObjects.size()) continue;
    if (auto* c = compartmentOf(static_cast<int>(i))) c->LoopOnBlendDestory();
    co_await eng::nextFrame();
  }
  startCoroutine(DestroyTrain2());
}

eng::Routine SnakeMovement::DestroyTrain2() {
  // Gives the blast clips 1.1 seconds before the bodies are swapped for wrecks. The loop below has
  // no waits, so its index needs no second check.
  co_await Lerp7();
  for (size_t i = tailObjects.size(); i-- > 1;) {
    eng::Debug::log("List");
    if (auto* c = compartmentOf(static_cast<int>(i))) {
      if (auto* body = c->TrainBodyOrg.get()) body->setActive(false);
      if (auto* wreck = c->TrainBodyDestroy.get()) wreck->setActive(true);
      c->RagDollActivate();
    }
  }
}

// The slower variant: 1.1 seconds pass after each blast, and the crowd's Destroy is called once
// per car here and again in DestroyTrainDum2. Three cars take 3.3 seconds before the first wreck
// appears.
eng::Routine SnakeMovement::DestroyTrainDum() {
  for (size_t i = tailObjects.size(); i-- > 1;) {
    if (i >= tailObjects.size()) continue;
    if (auto* c = compartmentOf(static_cast<int>(i))) c->LoopOnBlendDestory();
    if (auto* bus = BusCounter.get())
      if (auto* crowd = bus->getComponent<ToatalPassengersControler>()) crowd->Destroy();
    co_await Lerp7();
  }
  startCoroutine(DestroyTrainDum2());
}

eng::Routine SnakeMovement::DestroyTrainDum2() {
  for (size_t i = tailObjects.size(); i-- > 1;) {
    if (i >= tailObjects.size()) continue;
    eng::Debug::log("List");
    if (auto* c = compartmentOf(static_cast<int>(i))) {
      if (auto* body = c->TrainBodyOrg.get()) body->setActive(false);
      if (auto* wreck = c->TrainBodyDestroy.get()) wreck->setActive(true);
      c->RagDollActivate();
    }
    if (auto* bus = BusCounter.get())
      if (auto* crowd = bus->getComponent<ToatalPassengersControler>()) crowd->Destroy();
    co_await Lerp6();
  }
}

// Each of the first ten entries loses 2 once, 12 seconds apart: entry 1 drops from 6 to 4 after 12
// seconds, entry 2 after 24. Entries that do not exist still use up their wait.
eng::Routine SnakeMovement::WaitSpeedDec() {
  for (size_t i = 0; i < 10; ++i) {
    if (i < tailObjects.size())
      if (auto* car = tailObjects[i].get())
        if (auto* tail = car->getComponent<TailMovement>()) tail->speed -= 2;
    co_await eng::WaitForSeconds(12);
  }
}

// These four are plain waits; nothing is interpolated.
eng::Routine SnakeMovement::Lerp5() { co_await eng::WaitForSeconds(0.002); }
eng::Routine SnakeMovement::Lerp6() { co_await eng::WaitForSeconds(0.1); }
eng::Routine SnakeMovement::Lerp7() { co_await eng::WaitForSeconds(1.1); }
eng::Routine SnakeMovement::Lerp8() { co_await eng::WaitForSeconds(0.6); }

void SnakeMovement::DestroyFromFail() {
  eng::Debug::log("Destroy");
  IsFailOnDes = true;
  // The blasts begin now, while StopPlayer freezes the cars only after 2 seconds. On a short train
  // the wrecks appear at a little over 1.1 seconds, before that halt.
  startCoroutine(DestroyTrain());
  StopPlayer();
}

void SnakeMovement::fixedUpdate() {
  using eng::Input;
  using eng::Key;
  const float dt = eng::Time::deltaTime();
  // Desktop test shortcuts.
  if (Input::keyUp(Key::Q)) {
    invoke("waitthis", 0.4, [this] { waitthis(); });
    startCoroutine(AddTail());
  }
  if (Input::keyUp(Key::Z))
    if (auto* m = SP1.get()) m->pause();
  if (Input::keyUp(Key::X))
    if (auto* m = SP1.get()) m->resume();
  if (Input::keyDown(Key::T)) StopPlayer();
  if (Input::keyDown(Key::S)) startCoroutine(SubtractTailFast());
  if (Input::keyDown(Key::D)) {
    setChildFSpeedZero();
    startCoroutine(SubtractTail2());
    invoke("Wait", 0.1, [this] { Wait(); });
  }
  // Z and X act on both edges: pressing starts a wreck routine, releasing pauses or resumes SP1.
  if (Input::keyDown(Key::Z)) startCoroutine(DestroyTrain());
  if (Input::keyDown(Key::X)) startCoroutine(DestroyTrainDum());
  // D also uncouples a car when first pressed, so holding it to turn does both.
  if (Input::key(Key::D)) transform().rotate(eng::Vec3{0, rotationSpeed * dt, 0});
  if (Input::key(Key::A)) transform().rotate(eng::Vec3{0, -rotationSpeed * dt, 0});
  // The turn is applied first, so this step already moves along the new heading.
  transform().translate(eng::Vec3::forward() * (speed * dt));
}

}  // namespace game
