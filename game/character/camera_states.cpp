/*
 * Moves the rig by easing: every update covers only a fraction of the remaining distance or angle,
 * so the camera slows as it nears its goal. The position fraction k drives both body and pivot,
 * keeping them in step, while rotation uses its own fraction from lookSpeed.
 */
#include "game/character/camera_states.h"

#include <algorithm>

namespace GameDevUtils::CameraController {
namespace {

// With speed 5 and a step of 0.02 s this gives 0.1, a tenth of the remaining way; from a step of
// 0.2 s upwards it is 1 and the camera lands on the goal.
float fraction(float speed, float step) { return std::clamp(speed * step, 0.0f, 1.0f); }

void movePivot(eng::Transform* pivot, eng::Vec3 posOffset, float k) {
  if (pivot) pivot->setLocalPosition(eng::Vec3::lerp(pivot->localPosition(), posOffset, k));
}

void turnTowards(eng::Transform& camera, const eng::Quat& goal, float t) {
  camera.setRotation(eng::Quat::slerp(camera.rotation(), goal, std::min(1.0f, std::max(0.0f, t))));
}

}  // namespace

void FollowAxis::UpdateCamera(eng::Transform& camera, eng::Transform* pivot, const eng::Transform& target,
                              float deltaTime) {
  const float k = fraction(followSpeed, deltaTime);
  // Starting from the camera's own position makes the interpolation leave unselected axes where
  // they are.
  eng::Vec3 goal = camera.position();
  const eng::Vec3 at = target.position();
  if (hasAxis(axis, AxisMask::X)) goal.x = at.x;
  if (hasAxis(axis, AxisMask::Y)) goal.y = at.y;
  if (hasAxis(axis, AxisMask::Z)) goal.z = at.z;
  movePivot(pivot, posOffset, k);
  camera.setPosition(eng::Vec3::lerp(camera.position(), goal, k));
  turnTowards(camera, eng::Quat::euler(lookOffset), lookSpeed * deltaTime);
}

void SimpleFollow::UpdateCamera(eng::Transform& camera, eng::Transform* pivot, const eng::Transform& target,
                                float deltaTime) {
  const float k = fraction(followSpeed, deltaTime);
  movePivot(pivot, posOffset, k);
  const eng::Vec3 toTarget = target.position() - camera.position();
  // Almost on top of the target there is no usable direction, so dir becomes zero and the goal is
  // the target itself. Otherwise, with the camera at x = 0 and the target at x = 10, dir is 1 and
  // the goal is x = 9. From x = 9.5 the goal is still 9, so a camera that is too close backs away.
  dir = toTarget.magnitude() < 0.00001f ? eng::Vec3{} : toTarget.normalized();
  camera.setPosition(eng::Vec3::lerp(camera.position(), target.position() - dir, k));
  // The frame's time, even when the rig runs on physics steps.
  turnTowards(camera, target.rotation() * eng::Quat::euler(lookOffset), lookSpeed * eng::Time::deltaTime());
}

void LookAtCamera::UpdateCamera(eng::Transform& camera, eng::Transform*, const eng::Transform&, float deltaTime) {
  turnTowards(camera, eng::Quat::euler(lookOffset), lookSpeed * deltaTime);
}

}  // namespace GameDevUtils::CameraController
