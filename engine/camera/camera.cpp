/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * World points go through the camera's local space to the viewport, then scale by the pixel size
 * to the screen; the way back inverts each step. Rays are built from the same conversions, so
 * picking agrees with projection.
 */
#include "engine/camera/camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace eng {
namespace {
constexpr float kMinDepth = 1e-6f;
// Keeps the divisor in worldToViewportPoint() away from zero without changing its sign, so points
// behind the camera keep a negative depth.
float safeDepth(float z) { return std::fabs(z) < kMinDepth ? (z < 0 ? -kMinDepth : kMinDepth) : z; }
}  // namespace

void Camera::onEnable() { live_->push_back(Ref<Camera>(this)); }

void Camera::onDisable() {
  auto& v = *live_;
  // Also sweeps out references whose camera is gone.
  std::erase_if(v, [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

Camera* Camera::main() {
  for (const Ref<Camera>& r : *live_)
    if (Camera* c = r.get(); c && c->isActiveAndEnabled() && c->compareTag(kMainCameraTag)) return c;
  return nullptr;
}

int Camera::pixelWidth() const { return Input::screenWidth(); }
int Camera::pixelHeight() const { return Input::screenHeight(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().inverse() * (world - t.position());
  float halfH, halfW;
  if (orthographic) {
    halfH = orthographicSize;
  } else {
    // Half the view height at the point's depth. With a 60 degree field of view and depth 10 it is
    // about 5.77, so a point 5.77 above the axis lands at viewport y = 1.
    halfH = safeDepth(local.z) * std::tan(fieldOfView * 0.5f * kDeg2Rad);
  }
  halfW = halfH * aspect();
  return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
  const Transform& t = transform();
  float halfH = orthographic ? orthographicSize : v.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
  float halfW = halfH * aspect();
  Vec3 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
  return t.position() + t.rotation() * local;
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

CameraRay Camera::viewportPointToRay(Vec3 v) const {
  if (orthographic) {
    Vec3 o = viewportToWorldPoint({v.x, v.y, nearClipPlane});
    return {o, transform().forward()};
  }
  Vec3 nearPoint = viewportToWorldPoint({v.x, v.y, nearClipPlane});
  // Perspective rays fan out from the camera position, though they start on the near plane;
  // orthographic rays all run along forward.
  Vec3 dir = (nearPoint - transform().position()).normalized();
  return {nearPoint, dir};
}

CameraRay Camera::screenPointToRay(Vec3 screen) const { return viewportPointToRay(screenToViewportPoint(screen)); }

}  // namespace eng
