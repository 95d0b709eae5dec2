/*
 * Chooses the active virtual camera and drives the real camera's pose and field of view from it.
 * Virtual cameras join a shared list on enabling; each late update the brain takes the best one,
 * has it update its pose, starts a blend or cuts if it differs from the last, then writes the
 * result to its own object.
 */
#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace eng {

void VirtualCamera::onEnable() {
  // Incremented before use, so the first stamp is 1 and 0 is left to mean disabled.
  stamp_ = ++*nextStamp_;
  live_->push_back(Ref<VirtualCamera>(this));
}

void VirtualCamera::onDisable() {
  stamp_ = 0;
  std::erase_if(*live_, [this](const Ref<VirtualCamera>& r) { return !r || r.get() == this; });
}

VirtualCamera* VirtualCamera::highestPriority() {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& r : *live_) {
    VirtualCamera* v = r.get();
    if (!v || !v->isActiveAndEnabled()) continue;
    if (!best || v->priority > best->priority || (v->priority == best->priority && v->stamp_ > best->stamp_))
      best = v;
  }
  return best;
}

void VirtualCamera::updatePose() {
  Transform& t = transform();
  // Follow comes first: the look-at direction below is measured from the moved position.
  if (Transform* f = follow.get()) t.setPosition(f->position() + followOffset);
  if (Transform* l = lookAt.get()) {
    Vec3 dir = l->position() - t.position();
    // With the target closer than about 0.00001 units there is no usable direction, so the old
    // rotation stays.
    if (dir.sqrMagnitude() > 1e-10f) t.setRotation(Quat::lookRotation(dir));
  }
}

float CameraBrain::blendProgress() const {
  if (!blending_ || blendDuration_ <= 0) return 1;
  return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

float CameraBrain::blendTime(const VirtualCamera* from, const VirtualCamera& to) const {
  auto matches = [](const std::string& pattern, const VirtualCamera* v) {
    return pattern == "*" || (v && v->gameObject().name() == pattern);
  };
  // The first match wins, so entries with names must come before wildcard ones. A null `from`
  // matches only "*".
  for (const Blend& b : customBlends)
    if (matches(b.from, from) && matches(b.to, &to)) return b.time;
  return defaultBlendTime;
}

Quat CameraBrain::noiseRotation(const CameraNoise& noise, float t) {
  if (noise.amplitudeGain <= 0) return Quat::identity();
  const float f = std::max(0.1f, noise.frequencyGain);
  const float a = noise.amplitudeGain;
  // Different rates and a phase offset keep the two axes from swaying in step. Each swings up to
  // 0.6 times the gain: a gain of 2 gives 1.2 degrees.
  return Quat::euler(a * 0.6f * std::sin(t * 1.7f * f), a * 0.6f * std::sin(t * 1.3f * f + 1), 0);
}

void CameraBrain::lateUpdate() {
  VirtualCamera* vc = activeVirtualCamera();
  if (!vc) return;  // nothing to follow: the camera stays where it is
  vc->updatePose();
  Transform& self = transform();
  Camera* cam = getComponent<Camera>();
  if (current_.get() != vc) {
    const float duration = blendTime(current_.get(), *vc);
    if (hasPose_ && duration > 0) {
      blending_ = true;
      blendElapsed_ = 0;
      blendDuration_ = duration;
      // Starts from the brain's own present pose, not the old virtual camera's, so a switch in the
      // middle of a blend does not jump.
      fromPos_ = self.position();
      fromRot_ = self.rotation();
      fromFov_ = cam ? cam->fieldOfView : vc->fieldOfView;
    } else {
      blending_ = false;
    }
    current_ = vc;
  }
  Vec3 pos = vc->transform().position();
  Quat rot = vc->transform().rotation();
  float fov = vc->fieldOfView;
  if (blending_) {
    blendElapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    float t = blendProgress();
    // At t = 0.25 this gives about 0.16, at 0.5 exactly 0.5; the speed is zero at both ends.
    float e = t * t * (3 - 2 * t);  // ease in-out
    pos = Vec3::lerp(fromPos_, pos, e);
    rot = Quat::slerp(fromRot_, rot, e);
    fov = fromFov_ + (fov - fromFov_) * e;
    if (t >= 1) blending_ = false;
  }
  self.setPosition(pos);
  // Noise is added after the blend and runs on unscaled time, so it keeps swaying when game time
  // is slowed.
  self.setRotation(rot * noiseRotation(vc->noise, Time::unscaledTime()));
  if (cam) cam->fieldOfView = fov;
  hasPose_ = true;
}

}  // namespace eng
