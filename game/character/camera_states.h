#pragma once
// The camera rig's states. Each moves the rig's body and pivot by a fraction of the way per
// update: k = clamp(followSpeed * time step, 0, 1), so a long step snaps onto the goal.
#include <cstdint>

#include "game/character/camera_controller.h"

namespace GameDevUtils {

// Which world axes a camera follows.
enum class AxisMask : uint8_t { None = 0, X = 1, Y = 2, Z = 4 };
[[nodiscard]] constexpr AxisMask operator|(AxisMask a, AxisMask b) {
  return static_cast<AxisMask>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
[[nodiscard]] constexpr bool hasAxis(AxisMask m, AxisMask a) {
  return (static_cast<uint8_t>(m) & static_cast<uint8_t>(a)) != 0;
}

namespace CameraController {

// Follows the target on the chosen axes only (the others keep the camera's own coordinate) and
// turns towards the fixed rotation `lookOffset`.
class FollowAxis final : public CameraState {
 public:
  eng::Vec3 posOffset{};
  eng::Vec3 lookOffset{};  // Euler angles, degrees
  float followSpeed = 5;
  float lookSpeed = 5;
  AxisMask axis = AxisMask::X | AxisMask::Y | AxisMask::Z;

  void UpdateCamera(eng::Transform& camera, eng::Transform* pivot, const eng::Transform& target,
                    float deltaTime) override;
};

// Closes in to one unit short of the target and turns with it (its rotation, then `lookOffset`);
// the pivot's offset keeps the view at a short distance behind.
class SimpleFollow final : public CameraState {
 public:
  eng::Vec3 posOffset{};
  eng::Vec3 lookOffset{};
  float followSpeed = 5;
  float lookSpeed = 5;
  eng::Vec3 dir{};  // working vector: camera to target, unit length

  void UpdateCamera(eng::Transform& camera, eng::Transform* pivot, const eng::Transform& target,
                    float deltaTime) override;
};

// Holds its place and only turns towards the fixed rotation `lookOffset`.
class LookAtCamera final : public CameraState {
 public:
  eng::Vec3 lookOffset{};
  float lookSpeed = 5;

  void UpdateCamera(eng::Transform& camera, eng::Transform* pivot, const eng::Transform& target,
                    float deltaTime) override;
};

}  // namespace CameraController
}  // namespace GameDevUtils
