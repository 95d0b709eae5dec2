#pragma once
// A virtual camera: a candidate pose for the main camera. The camera brain picks the enabled
// one with the highest priority (ties: the one enabled last). With a follow target the virtual
// camera keeps `followOffset` (world space) from it; with a look-at target it faces it. Noise
// gains are kept for the renderer; no shake is computed here.
#include <cstdint>
#include <vector>

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"

namespace eng {

struct CameraNoise {
  float amplitudeGain = 0;
  float frequencyGain = 0;
};

class VirtualCamera : public Component {
 public:
  ENG_COMPONENT(VirtualCamera)

  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vec3 followOffset{0, 0, -10};
  float fieldOfView = 60;
  CameraNoise noise;

  void onEnable() override;
  void onDisable() override;

  // Moves this virtual camera's object to its follow / look-at pose.
  void updatePose();
  // Order of the last enabling (higher = later); 0 while disabled.
  [[nodiscard]] uint64_t enableStamp() const { return stamp_; }

  // The enabled virtual camera with the highest priority (the latest enabled among equals).
  [[nodiscard]] static VirtualCamera* highestPriority();
  [[nodiscard]] static const std::vector<Ref<VirtualCamera>>& allLive() { return *live_; }

 private:
  uint64_t stamp_ = 0;
  static inline ClassWide<std::vector<Ref<VirtualCamera>>> live_;
  static inline ClassWide<uint64_t> nextStamp_{0};
};

}  // namespace eng
