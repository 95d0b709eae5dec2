/*
 * Moves its own object along an arc in a coroutine, one position per frame, started by the K key
 * or by a call to Shoot or ShootThis. The destination is looked up by name once, in start.
 */
#include "game/interact/shoot_projectile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input.h"

namespace game {

void ShootProjectile::start() {
  eng::GameObject* destination = eng::GameObject::find(kDestinationName);
  if (destination == nullptr) {
    eng::Debug::logWarning("ShootProjectile: no object named destination1");
    return;
  }
  LAstDestination = &destination->transform();
}

void ShootProjectile::update() {
  if (eng::Input::keyDown(eng::Key::K)) Shoot(LAstDestination);
}

void ShootProjectile::ShootThis() {
  Shoot(LAstDestination);
  eng::Debug::log("Shoot");
}

void ShootProjectile::Shoot(eng::Ref<eng::Transform> target) {
  startCoroutine(ShootRoutine(target, eng::Ref<eng::Transform>(&transform())));
}

eng::Routine ShootProjectile::ShootRoutine(eng::Ref<eng::Transform> target, eng::Ref<eng::Transform> projectile) {
  if (!target || !projectile) {
    eng::Debug::logWarning("ShootProjectile: nothing to shoot at");
    co_return;
  }
  // Speed divides the distance below, so zero or less is refused before the shot is counted.
  if (Speed <= 0) {
    eng::Debug::logError("ShootProjectile: Speed must be above 0");
    co_return;
  }
  ++shots_;
  const eng::Vec3 from = projectile->position();
  const eng::Vec3 to = target->position();
  const float dx = to.x - from.x, dz = to.z - from.z;
  // Height is left out of the distance: 16 units apart on the ground at Speed 8 gives 2 seconds.
  const float flight = std::sqrt(dx * dx + dz * dz) / Speed;
  float t = 0;
  while (t <= 1 && projectile) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    // The lift raises the end point, so lerp scales it by k: halfway, a curve value of 1 with
    // HeightModifier 2 adds 1 unit of height.
    const float lift = ProjectileCurve ? ProjectileCurve(t) * HeightModifier : 0.0f;
    projectile->setPosition(eng::Vec3::lerp(from, to + eng::Vec3::up() * lift, k));
    // A target straight above or below takes no time: the flight ends after its first frame.
    t += flight > 0 ? eng::Time::deltaTime() / flight : std::numeric_limits<float>::infinity();
    co_await eng::nextFrame();
  }
}

}  // namespace game
