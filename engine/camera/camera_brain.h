#pragma once
// Sits on the main camera and moves it to the active virtual camera after the frame. When the
// active virtual camera changes, the camera blends from where it was to the new pose over
// defaultBlendTime seconds of game time (ease in-out); a blend time of 0 cuts.
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"

namespace eng {

class CameraBrain : public Behaviour {
 public:
  ENG_COMPONENT(CameraBrain)

  float defaultBlendTime = 2;
  bool ignoreTimeScale = false;

  void lateUpdate() override;

  [[nodiscard]] VirtualCamera* activeVirtualCamera() const { return VirtualCamera::highestPriority(); }
  [[nodiscard]] bool isBlending() const { return blending_; }
  // 0..1 through the current blend (1 when not blending).
  [[nodiscard]] float blendProgress() const;

 private:
  Ref<VirtualCamera> current_;
  bool blending_ = false;
  float blendElapsed_ = 0;
  Vec3 fromPos_{};
  Quat fromRot_{};
  float fromFov_ = 60;
  bool hasPose_ = false;  // a virtual camera has been applied once (the first one cuts)
};

}  // namespace eng
