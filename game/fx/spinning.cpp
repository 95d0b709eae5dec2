/*
 * One spin adds a small turn to the current rotation; the other overwrites the whole rotation from
 * an accumulated angle.
 */
#include "game/fx/spinning.h"

namespace game {

void RotateThis::fixedUpdate() { transform().rotate({0, kDegreesPerSecond * eng::Time::fixedDeltaTime(), 0}); }

void Spinner::onEnable() { m_angle = eng::Random::range(0.0f, 360.0f); }

void Spinner::update() {
  m_angle += Speed * 360 * eng::Time::deltaTime();
  transform().setRotation(eng::Quat::euler({0, -m_angle, 0}));
}

}  // namespace game
