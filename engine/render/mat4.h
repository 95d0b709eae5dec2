#pragma once
// Column-major 4x4 matrices for drawing: model placement, camera view and projections, laid out
// as OpenGL reads them (m[column * 4 + row]).
#include <array>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace eng {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  [[nodiscard]] static Mat4 identity() { return {}; }
  [[nodiscard]] float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  [[nodiscard]] float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

  [[nodiscard]] Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
        r.at(row, c) = s;
      }
    return r;
  }
  [[nodiscard]] Vec3 transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  // Clip space: x, y, z and w.
  void transformClip(Vec3 p, float out[4]) const {
    for (int r = 0; r < 4; ++r) out[r] = at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3);
  }

  // Translation, rotation and scale, applied scale first.
  [[nodiscard]] static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    const Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    return r;
  }
  // The view of a camera at `eye` with rotation `q` (looking along its +z, the engine's forward).
  // Eye space is right-handed as GL wants it: x right, y up, looking down -z.
  [[nodiscard]] static Mat4 view(Vec3 eye, Quat q) {
    const Vec3 r = q * Vec3::right(), u = q * Vec3::up(), f = q * Vec3::forward();
    Mat4 v;
    v.m = {r.x, u.x, -f.x, 0, r.y, u.y, -f.y, 0, r.z, u.z, -f.z, 0,
           -Vec3::dot(r, eye), -Vec3::dot(u, eye), Vec3::dot(f, eye), 1};
    return v;
  }
  [[nodiscard]] static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    Mat4 p;
    p.m = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (farZ + nearZ) / (nearZ - farZ), -1,
           0, 0, 2 * farZ * nearZ / (nearZ - farZ), 0};
    return p;
  }
  [[nodiscard]] static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 o;
    o.m = {2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, -2 / (farZ - nearZ), 0,
           -(right + left) / (right - left), -(top + bottom) / (top - bottom), -(farZ + nearZ) / (farZ - nearZ), 1};
    return o;
  }
};

}  // namespace eng
