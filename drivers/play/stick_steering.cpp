/*
 * Turns key presses into one scripted finger on the open-world joystick. begin finds the stick and
 * must come before frame has anything to push. Each frame ages four key timers, zeroes those whose
 * keys came, then presses, drags or lifts according to the direction the timers give.
 */
#include "drivers/play/stick_steering.h"

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/joystick.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"

namespace drivers::play {

bool StickSteering::begin() {
  lift();
  // Far past kHoldFor, so a key held before the change of scene pushes nothing.
  for (double& s : since_) s = 1e9;
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  auto* c = hub ? hub->characterController.get() : nullptr;
  stick_ = c ? c->insectJoystick.get() : nullptr;
  return static_cast<bool>(stick_);
}

void StickSteering::lift() {
  if (!fingerDown_) return;
  eng::Input::scripted().release();
  fingerDown_ = false;
}

eng::Vec2 StickSteering::direction() const {
  eng::Vec2 d{};
  if (since_[0] < kHoldFor) d.x -= 1;
  if (since_[1] < kHoldFor) d.x += 1;
  if (since_[2] < kHoldFor) d.y += 1;
  if (since_[3] < kHoldFor) d.y -= 1;
  return d;
}

void StickSteering::frame(const std::vector<PlayKey>& keys, double dt) {
  for (double& s : since_) s += dt;
  for (PlayKey k : keys) {
    if (k == PlayKey::Left) since_[0] = 0;
    if (k == PlayKey::Right) since_[1] = 0;
    if (k == PlayKey::Up) since_[2] = 0;
    if (k == PlayKey::Down || k == PlayKey::Speed) since_[3] = 0;
  }
  // A key just pressed wins over the one it replaces on the same axis.
  if (since_[0] < kHoldFor && since_[1] < kHoldFor) (since_[0] < since_[1] ? since_[1] : since_[0]) = 1e9;
  // The older press is dropped. If both came in one frame the timers tie at 0 and down wins, as
  // right does above.
  if (since_[2] < kHoldFor && since_[3] < kHoldFor) (since_[2] < since_[3] ? since_[3] : since_[2]) = 1e9;
  eng::Joystick* stick = stick_.get();
  const eng::Vec2 way = direction();
  if (!stick || !stick->gameObject().activeInHierarchy() || way.magnitude() < 1e-3f) {
    lift();
    return;
  }
  const eng::UIRect* area = stick->getComponent<eng::UIRect>();
  const eng::UIRect* base = stick->background.get();
  if (!area || !base) return;
  if (!fingerDown_) {
    // Down in the middle of the stick's area: the floating base comes to the finger there.
    pressAt_ = area->screenRect().center();
    eng::Input::scripted().press(pressAt_);
    fingerDown_ = true;
    // The drag waits for a later frame, after the press has been queued.
    return;
  }
  // A base 200 wide gives a radius of 100 and a pull of 90. Normalizing keeps a diagonal at 90
  // too, about 64 on each axis.
  const float radius = base->screenRect().size().x * 0.5f;
  eng::Input::scripted().dragTo(pressAt_ + way.normalized() * (radius * kPull));
}

}  // namespace drivers::play
