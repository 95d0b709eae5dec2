#pragma once
// A rendering camera. The main camera is the first enabled camera (in order of enabling) on an
// active object tagged "MainCamera". Projection is perspective (vertical field of view) or
// orthographic; the aspect ratio comes from the screen size. Viewport points run 0..1 from
// the bottom left, with z = depth along the camera's forward axis in world units.
#include <vector>

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace eng {

struct CameraRay {
  Vec3 origin;
  Vec3 direction;  // unit length
  [[nodiscard]] Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  ENG_COMPONENT(Camera)

  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, world units
  int depth = 0;

  void onEnable() override;
  void onDisable() override;

  // The enabled camera tagged "MainCamera", or null.
  [[nodiscard]] static Camera* main();
  // Every enabled camera on an active object, in order of enabling.
  [[nodiscard]] static const std::vector<Ref<Camera>>& allCameras() { return *live_; }

  [[nodiscard]] float aspect() const;
  [[nodiscard]] int pixelWidth() const;
  [[nodiscard]] int pixelHeight() const;

  [[nodiscard]] Vec3 worldToViewportPoint(Vec3 world) const;
  [[nodiscard]] Vec3 worldToScreenPoint(Vec3 world) const;  // pixels, z = depth
  [[nodiscard]] Vec3 viewportToWorldPoint(Vec3 viewport) const;  // z = depth
  [[nodiscard]] Vec3 screenToWorldPoint(Vec3 screen) const;
  [[nodiscard]] Vec3 screenToViewportPoint(Vec3 screen) const;
  [[nodiscard]] Vec3 viewportToScreenPoint(Vec3 viewport) const;
  [[nodiscard]] CameraRay viewportPointToRay(Vec3 viewport) const;
  [[nodiscard]] CameraRay screenPointToRay(Vec3 screen) const;

 private:
  static inline ClassWide<std::vector<Ref<Camera>>> live_;
};

}  // namespace eng
