#include "game/character/swerve_behavior.h"

#include <algorithm>

#include "engine/input/input.h"

namespace VANTORIX::CharacterController3 {

void SwerveBehavior::Init() { CanControl(false); }

void SwerveBehavior::DoUpdate() {
  if (!CanControl()) return;
  auto* c = character();
  if (c == nullptr) return;
  eng::Transform& t = c->transform();
  eng::Vec3 p = t.localPosition();
  p.x += eng::Input::getAxis(kAxis) * moveSpeed * eng::Time::deltaTime();
  // Upper bound first, then the lower one: crossed bounds still give one definite place.
  p.x = std::max(std::min(p.x, clampValueMax), clampValueMin);
  t.setLocalPosition(p);
}

}  // namespace VANTORIX::CharacterController3
