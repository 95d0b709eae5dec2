#pragma once
// Sits on the main camera and moves it to the active virtual camera after the frame. When the
// active virtual camera changes, the camera blends from where it was to the new pose (ease
// in-out) over the blend time of that pair: the first custom blend whose names match the
// objects of the two virtual cameras ("*" matches any), else defaultBlendTime seconds of game
// time; a blend time of 0 cuts. The active virtual camera's noise sways the camera's rotation
// (amplitude gain in degrees, frequency gain scaling a slow real-time wave), so what the brain
// outputs is the view, noise included.
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"

namespace eng {

class CameraBrain : public Behaviour {
 public:
  ENG_COMPONENT(CameraBrain)

  struct Blend {
    std::string from;  // object name of the virtual camera left, or "*"
    std::string to;    // object name of the virtual camera entered, or "*"
    float time = 0;    // seconds; 0 cuts
  };

  float defaultBlendTime = 2;
  bool ignoreTimeScale = false;
  std::vector<Blend> customBlends;

  void lateUpdate() override;

  [[nodiscard]] VirtualCamera* activeVirtualCamera() const { return VirtualCamera::highestPriority(); }
  [[nodiscard]] bool isBlending() const { return blending_; }
  // 0..1 through the current blend (1 when not blending).
  [[nodiscard]] float blendProgress() const;
  // The blend time from one virtual camera to the next (`from` may be null).
  [[nodiscard]] float blendTime(const VirtualCamera* from, const VirtualCamera& to) const;
  // The rotation the noise of `noise` adds at real time `t`.
  [[nodiscard]] static Quat noiseRotation(const CameraNoise& noise, float t);

 private:
  Ref<VirtualCamera> current_;
  bool blending_ = false;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  Vec3 fromPos_{};
  Quat fromRot_{};
  float fromFov_ = 60;
  bool hasPose_ = false;  // a virtual camera has been applied once (the first one cuts)
};

}  // namespace eng
