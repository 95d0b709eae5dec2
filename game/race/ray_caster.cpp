/*
 * One cast refreshes the hit flag; a miss leaves the position and the last Hitpoint as they were.
 */
#include "game/race/ray_caster.h"

#include <algorithm>

namespace game {

void RayCaster::CastRay() {
  const eng::Vec3 from = transform().position();
  if (eng::Physics::raycast(from, -transform().up(), hit, RayLength, layermask)) {
    Hitpoint = hit.point;
    // A 0.02 s frame closes a fifth of the gap; from 0.1 s upwards the clamp stops it at the hit
    // point.
    transform().setPosition(eng::Vec3::lerp(from, Hitpoint, std::clamp(eng::Time::deltaTime() * 10, 0.0f, 1.0f)));
    IsHitting = true;
  } else {
    IsHitting = false;
  }
}

}  // namespace game
