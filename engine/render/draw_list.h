#pragma once
// One frame as the renderer draws it: the camera, the look of the scene (sky, fog, light), the
// instances of each primitive mesh, the soft shadows on the ground and the 2D overlay (widget
// quads and text glyphs in screen pixels). Whoever builds it walks the scene; the renderer
// only draws. Every list keeps its storage across clear(), so a frame built into the same list
// allocates nothing once the lists have grown to the scene's size.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/mat4.h"

namespace eng {

// The primitive meshes every instance is drawn with: unit sized, centred on the origin.
enum class MeshKind : uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Wing, Count };
inline constexpr size_t kMeshKindCount = static_cast<size_t>(MeshKind::Count);

struct MeshInstance {
  Mat4 model;
  Color color;
};

// A rectangle of the overlay, pixels from the bottom left. Untextured quads may round their
// corners and show only a share of themselves (fill bars and radial timers); textured quads take
// their alpha from the font atlas between (u0, v0) and (u1, v1).
struct OverlayQuad {
  enum class Fill : uint8_t { None, Horizontal, Vertical, Radial };
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  Color color;
  float cornerRadius = 0;  // pixels
  float fillAmount = 1;
  Fill fill = Fill::None;
  bool textured = false;
  bool fillFromEnd = false;  // fill grows from the right / top / anticlockwise
};

struct GroundShadow {
  float x = 0, y = 0, z = 0;  // the ground point under the caster
  float radius = 1;
  float strength = 0.5f;
};

class DrawList {
 public:
  // Camera.
  Mat4 view;
  Mat4 projection;
  Mat4 viewProjection;
  Vec3 eye{};
  int width = 1, height = 1;  // pixels
  // Look.
  Color skyTop{0.4f, 0.6f, 0.9f, 1};
  Color skyHorizon{0.8f, 0.85f, 0.9f, 1};
  Color fog{0.5f, 0.5f, 0.5f, 1};
  float fogStart = 20, fogEnd = 90;
  Vec3 lightDirection{-0.4f, -1, 0.3f};  // towards which the light shines
  Color ground{0.45f, 0.5f, 0.4f, 1};
  bool drawGround = true;

  void setCamera(Vec3 eyePosition, const Mat4& v, const Mat4& p) {
    eye = eyePosition;
    view = v;
    projection = p;
    viewProjection = p * v;
  }
  void clear() {
    for (auto& b : opaque_) b.clear();
    for (auto& b : transparent_) b.clear();
    shadows_.clear();
    overlay_.clear();
  }
  void add(MeshKind k, const Mat4& model, Color c) {
    auto& list = c.a < 0.999f ? transparent_ : opaque_;
    list[static_cast<size_t>(k)].push_back({model, c});
  }
  void addShadow(const GroundShadow& s) { shadows_.push_back(s); }
  void addOverlay(const OverlayQuad& q) { overlay_.push_back(q); }

  [[nodiscard]] const std::vector<MeshInstance>& opaque(MeshKind k) const { return opaque_[static_cast<size_t>(k)]; }
  [[nodiscard]] const std::vector<MeshInstance>& transparent(MeshKind k) const {
    return transparent_[static_cast<size_t>(k)];
  }
  [[nodiscard]] const std::vector<GroundShadow>& shadows() const { return shadows_; }
  [[nodiscard]] const std::vector<OverlayQuad>& overlay() const { return overlay_; }

  [[nodiscard]] size_t instanceCount() const {
    size_t n = 0;
    for (const auto& b : opaque_) n += b.size();
    for (const auto& b : transparent_) n += b.size();
    return n;
  }
  // Draw calls this list takes: sky and ground, one per non-empty mesh batch, one for the
  // shadows and one for the overlay.
  [[nodiscard]] int drawCalls() const {
    int n = 1 + (drawGround ? 1 : 0);
    for (const auto& b : opaque_) n += b.empty() ? 0 : 1;
    for (const auto& b : transparent_) n += b.empty() ? 0 : 1;
    n += shadows_.empty() ? 0 : 1;
    n += overlay_.empty() ? 0 : 1;
    return n;
  }

  // World point to pixels (origin bottom left); false behind the camera.
  [[nodiscard]] bool project(Vec3 world, Vec2& pixels) const {
    float clip[4];
    viewProjection.transformClip(world, clip);
    if (clip[3] <= 1e-4f) return false;
    pixels = {(clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(width),
              (clip[1] / clip[3] * 0.5f + 0.5f) * static_cast<float>(height)};
    return true;
  }

 private:
  std::array<std::vector<MeshInstance>, kMeshKindCount> opaque_;
  std::array<std::vector<MeshInstance>, kMeshKindCount> transparent_;
  std::vector<GroundShadow> shadows_;
  std::vector<OverlayQuad> overlay_;
};

}  // namespace eng
