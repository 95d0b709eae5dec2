/*
 * Implements the longer quaternion operations: reading Euler angles, building rotations from
 * directions, and blending or measuring between two rotations. Inputs are taken to be unit
 * quaternions, and q and -q mean the same rotation, which slerp and angle both allow for.
 * rotateTowards is built on those two.
 */
#include "engine/math/quat.h"

namespace eng {
namespace {
// fmod keeps the sign, so -90 becomes 270. Values within 1e-4 of 360 snap to 0, which keeps the
// result below 360 when adding 360 to a tiny negative angle rounds up.
float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
  // Rotation matrix entries of R = Ry * Rx * Rz.
  float m12 = 2 * (y * z - w * x);  // -sin(x)
  // Rounding can push the value just past 1, where asin would return NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  // Near x = 90 or -90 degrees the atan2 arguments below shrink towards zero, and only a
  // combination of y and z is still determined.
  if (std::fabs(sx) < 0.9999f) {
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold z into y.
    float m20 = 2 * (x * z - w * y);
    float m00 = 1 - 2 * (y * y + z * z);
    ay = std::atan2(-m20, m00);
    az = 0;
  }
  return {ax * kRad2Deg, wrap360(ay * kRad2Deg), wrap360(az * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() < 1e-12f) return identity();
  Vec3 r = Vec3::cross(up, f);
  // When up is parallel to forward the cross product vanishes, so another axis supplies the right
  // vector. A zero forward has already returned identity.
  if (r.sqrMagnitude() < 1e-12f) r = Vec3::cross(Vec3::forward(), f);
  if (r.sqrMagnitude() < 1e-12f) r = Vec3::right();
  r = r.normalized();
  Vec3 u = Vec3::cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch solves for a component that is large enough to divide by. Here s is 4w: the
  // identity matrix has trace 3, giving s = 4 and w = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = dot(a, b);
  // Negating b keeps its rotation but takes the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // For nearly equal rotations sin(th) approaches zero, so a normalized linear blend replaces the
  // division by it.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::angle(Quat a, Quat b) {
  float d = std::min(std::fabs(dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

// Turns the step into a slerp fraction: 90 degrees apart with a limit of 30 gives t = 1/3. The cap
// at 1 prevents overshoot, and the early return avoids dividing by a tiny angle.
Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
  float a = angle(from, to);
  if (a < 1e-4f) return to;
  return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 f = from.normalized(), t = to.normalized();
  float d = Vec3::dot(f, t);
  if (d > 0.999999f) return identity();
  // Opposite vectors have a zero cross product, so any perpendicular axis serves for the half
  // turn. Up replaces right when f lies along right.
  if (d < -0.999999f) {
    Vec3 axis = Vec3::cross(Vec3::right(), f);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::cross(Vec3::up(), f);
    return angleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::cross(f, t);
  // The cross product has length sin(a) and 1 + d is 1 + cos(a), which are in the ratio of
  // sin(a/2) to cos(a/2). Normalizing therefore gives the half-angle form without trigonometry; at
  // 90 degrees both parts are 1 and become about 0.707.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

}  // namespace eng
