/*
 * Tests pairs of shapes, rays and swept spheres against each other with plain geometry, keeping no
 * state between calls. makeGeom first turns a Placement into a Geom of centre, unit axes, half
 * extents and radius, and the queries read that form together with the shape kind. A capsule is
 * treated as a segment with a radius, so its tests mostly reduce to a closest point followed by a
 * ball test. A swept sphere becomes a ray against the shape grown by the sphere's radius. Output
 * arguments of the boolean queries are meaningful only after a true result.
 */
#include "engine/physics/narrow_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace eng::physics {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

inline float at(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline float dot(Vec3 a, Vec3 b) { return Vec3::dot(a, b); }

// The dot products are local coordinates only while the axes are unit length and perpendicular,
// which makeGeom arranges by normalising the rotation.
inline Vec3 toLocal(const Geom& box, Vec3 p) {
  Vec3 d = p - box.c;
  return {dot(d, box.ax[0]), dot(d, box.ax[1]), dot(d, box.ax[2])};
}
inline Vec3 toWorldDir(const Geom& box, Vec3 v) {
  return box.ax[0] * v.x + box.ax[1] * v.y + box.ax[2] * v.z;
}

// A capsule keeps its direction in ax[0] and half its core segment in he.x, with the round caps
// excluded.
inline Vec3 segA(const Geom& cap) { return cap.c - cap.ax[0] * cap.he.x; }
inline Vec3 segB(const Geom& cap) { return cap.c + cap.ax[0] * cap.he.x; }

Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 ab = b - a;
  float len2 = dot(ab, ab);
  // A capsule no longer than its caps has a zero-length segment; returning an end avoids dividing
  // by zero.
  if (len2 <= 1e-20f) return a;
  float s = std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * s;
}

Vec3 closestOnBox(const Geom& box, Vec3 p) {
  Vec3 l = toLocal(box, p);
  Vec3 c{std::clamp(l.x, -box.he.x, box.he.x), std::clamp(l.y, -box.he.y, box.he.y),
         std::clamp(l.z, -box.he.z, box.he.z)};
  return box.c + toWorldDir(box, c);
}

float pointBoxDistSq(const Geom& box, Vec3 p) {
  Vec3 l = toLocal(box, p);
  float d = 0;
  // Only the part beyond each slab counts, so a point inside gives 0. With half extents of 1 and
  // local point (3, 0, 2) the excesses are 2 and 1, giving 5.
  for (int i = 0; i < 3; ++i) {
    float v = std::fabs(at(l, i)) - at(box.he, i);
    if (v > 0) d += v * v;
  }
  return d;
}

bool sphereSphere(Vec3 ca, float ra, Vec3 cb, float rb) {
  float r = ra + rb;
  return (ca - cb).sqrMagnitude() <= r * r;
}

// Looks for an axis on which the projections leave a gap: the face normals of a, those of b, then
// the nine edge cross products. R and t express b in a's frame, so each later projection is a few
// multiplications. One gap is enough to return false.
bool obbObb(const Geom& a, const Geom& b) {
  constexpr float kEps = 1e-6f;
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = dot(a.ax[i], b.ax[j]);
      // For nearly parallel edges the cross product almost vanishes and both sides of the later
      // comparison shrink to rounding noise. The small addition keeps that noise from being read
      // as a gap.
      AbsR[i][j] = std::fabs(R[i][j]) + kEps;
    }
  Vec3 tw = b.c - a.c;
  float t[3] = {dot(tw, a.ax[0]), dot(tw, a.ax[1]), dot(tw, a.ax[2])};
  float ea[3] = {a.he.x, a.he.y, a.he.z}, eb[3] = {b.he.x, b.he.y, b.he.z};
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
    // t is measured along a's axes, so column j of R projects it onto b's axis j.
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The cross product of a.ax[i] and b.ax[j] is perpendicular to both, so only the other two
      // extents of each box contribute. It is not normalised: distance and radii carry the same
      // length factor, so the comparison still holds.
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// In the plane the edge normals of the two rectangles are all the candidate axes, so four tests
// settle it. z plays no part.
bool box2dBox2d(const Geom& a, const Geom& b) {
  float tx = b.c.x - a.c.x, ty = b.c.y - a.c.y;
  const Vec3* axes[4] = {&a.ax[0], &a.ax[1], &b.ax[0], &b.ax[1]};
  for (const Vec3* L : axes) {
    auto proj = [&](const Geom& g) {
      return g.he.x * std::fabs(L->x * g.ax[0].x + L->y * g.ax[0].y) +
             g.he.y * std::fabs(L->x * g.ax[1].x + L->y * g.ax[1].y);
    };
    if (std::fabs(tx * L->x + ty * L->y) > proj(a) + proj(b)) return false;
  }
  return true;
}

// Ray against a ball; the caller has made sure the origin is outside (or wants entries only).
bool rayBall(Vec3 c, float r, Vec3 o, Vec3 d, float maxT, float& t) {
  Vec3 m = o - c;
  float b = dot(m, d);
  float cc = dot(m, m) - r * r;
  // b is positive when the ray heads away from the centre, so from outside it cannot enter.
  if (cc > 0 && b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  // The smaller root is the entry; d must be unit length for this form. A ball of radius 1 lying 5
  // ahead gives b = -5, cc = 24, disc = 1 and an entry at 4.
  float tt = -b - std::sqrt(disc);
  if (tt < 0) tt = 0;  // touching at the start
  if (tt > maxT) return false;
  t = tt;
  return true;
}

// Ray against a box in its own frame (o, d local). Entry only; `axis`/`sign` name the entered face.
bool rayBoxLocal(Vec3 he, Vec3 o, Vec3 d, float maxT, float& t, int& axis, float& sign) {
  // tmin and tmax bound the stretch of ray inside every slab handled so far. Starting at 0 and
  // maxT enforces the allowed range as well.
  float tmin = 0, tmax = maxT;
  axis = -1;
  sign = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = at(o, i), di = at(d, i), hi = at(he, i);
    // Parallel to this slab: dividing would give infinities or NaN, and the ray either stays
    // between the planes or misses.
    if (std::fabs(di) < 1e-12f) {
      if (oi < -hi || oi > hi) return false;
      continue;
    }
    float inv = 1.0f / di;
    float t1 = (-hi - oi) * inv, t2 = (hi - oi) * inv;
    // t1 belongs to the negative face until the swap. With half extent 1, an origin at 3 moving by
    // -1 gives t1 = 4 and t2 = 2; swapping makes the entry 2, through the positive face.
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    // The strict comparison leaves axis at -1 when no slab is entered after t = 0, which the
    // fallback after the loop relies on.
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0) {
    // The origin lies on the surface: take the face it sits on.
    float best = -kInf;
    for (int i = 0; i < 3; ++i) {
      float hi = at(he, i);
      // The coordinate closest to its limit in proportion marks the face: extents (2, 1, 1) and
      // origin (2, 0.5, 0) give ratios 1, 0.5 and 0, so +x. A zero extent counts as infinitely
      // close and avoids a division by zero.
      float q = hi > 0 ? std::fabs(at(o, i)) / hi : kInf;
      if (q > best) {
        best = q;
        axis = i;
        sign = at(o, i) >= 0 ? 1.0f : -1.0f;
      }
    }
  }
  t = tmin;
  return true;
}

// Ray against a capsule (segment centre c, unit direction u, half length hl, radius r).
// Entry only; the origin must be outside.
bool rayCapsuleRaw(Vec3 c, Vec3 u, float hl, float r, Vec3 o, Vec3 d, float maxT, float& t) {
  float best = kInf;
  Vec3 w = o - c;
  float wu = dot(w, u), du = dot(d, u);
  // Removing the parts along the axis leaves a ray against a circle of radius r, which is the side
  // wall. If nothing of d remains, the ray runs along the axis and can meet just the end balls.
  Vec3 op = w - u * wu, dp = d - u * du;
  float a = dot(dp, dp);
  if (a > 1e-12f) {
    float b = dot(dp, op);
    float cc = dot(op, op) - r * r;
    float disc = b * b - a * cc;
    if (disc >= 0) {
      float tt = (-b - std::sqrt(disc)) / a;
      // An origin on the wall can round to a slightly negative root; it counts as touching at 0.
      // An origin within the endless cylinder but past an end is turned down by the length check
      // below.
      if (tt < 0 && cc <= 0) tt = 0;
      if (tt >= 0 && tt <= maxT) {
        // s is the height of the hit along the axis from the centre. Beyond hl the endless
        // cylinder was hit where the capsule has no wall, so the balls decide.
        float s = wu + tt * du;
        if (std::fabs(s) <= hl) best = tt;
      }
    }
  }
  float tt;
  if (rayBall(c - u * hl, r, o, d, maxT, tt)) best = std::min(best, tt);
  // With hl at 0 both balls coincide, so the second test would repeat the first.
  if (hl > 0 && rayBall(c + u * hl, r, o, d, maxT, tt)) best = std::min(best, tt);
  if (best == kInf) return false;
  t = best;
  return true;
}

// Box against box, separating axes, keeping the axis of least overlap. Normal from b to a.
bool boxBoxPenetration(const Geom& a, const Geom& b, Vec3& normal, float& depth) {
  Vec3 d = a.c - b.c;
  float best = kInf;
  Vec3 bestAxis;
  // Returns false as soon as an axis separates the boxes. depth is written along the way, so it
  // may have changed even when the whole function returns false.
  auto test = [&](Vec3 L, float bias) {
    float ra = a.he.x * std::fabs(dot(L, a.ax[0])) + a.he.y * std::fabs(dot(L, a.ax[1])) +
               a.he.z * std::fabs(dot(L, a.ax[2]));
    float rb = b.he.x * std::fabs(dot(L, b.ax[0])) + b.he.y * std::fabs(dot(L, b.ax[1])) +
               b.he.z * std::fabs(dot(L, b.ax[2]));
    float dist = dot(L, d);
    float o = ra + rb - std::fabs(dist);
    if (o < 0) return false;
    // best holds the biased overlap while depth keeps the true one. Against a face overlap of 1.0,
    // an edge overlap of 0.97 scores 1.0185 and loses, while 0.95 scores 0.9975 and wins.
    if (o * bias < best) {
      best = o * bias;
      depth = o;
      bestAxis = dist >= 0 ? L : -L;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.ax[i], 1.0f) || !test(b.ax[i], 1.0f)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vec3 L = Vec3::cross(a.ax[i], b.ax[j]);
      float len = L.magnitude();
      // Parallel edges give no usable direction, and the face axes already cover that case.
      if (len < 1e-5f) continue;
      // Edge axes are preferred only when clearly better, which keeps resting contacts on faces.
      if (!test(L / len, 1.05f)) return false;
    }
  normal = bestAxis;
  return true;
}

// Ball (centre p, radius r) against a box. Normal from the box to the ball.
bool ballBoxPenetration(Vec3 p, float r, const Geom& box, Vec3& normal, float& depth) {
  Vec3 l = toLocal(box, p);
  Vec3 q = closestOnBox(box, p);
  Vec3 dv = p - q;
  float d2 = dv.sqrMagnitude();
  if (d2 > r * r) return false;
  // Below this the centre is on or in the box and dv is too short to give a direction.
  if (d2 > 1e-12f) {
    float dist = std::sqrt(d2);
    normal = dv / dist;
    depth = r - dist;
    return true;
  }
  // Centre inside: leave through the nearest face.
  float bestGap = kInf;
  for (int i = 0; i < 3; ++i) {
    // The ball must travel the gap to the face plus its radius. With half extent 1, local x = 0.8
    // and r = 0.5, the gap is 0.2 and the depth 0.7.
    float gap = at(box.he, i) - std::fabs(at(l, i));
    if (gap < bestGap) {
      bestGap = gap;
      normal = box.ax[i] * (at(l, i) >= 0 ? 1.0f : -1.0f);
    }
  }
  depth = r + bestGap;
  return true;
}

bool ballBallPenetration(Vec3 pa, float ra, Vec3 pb, float rb, Vec3& normal, float& depth) {
  Vec3 dv = pa - pb;
  float d2 = dv.sqrMagnitude();
  float r = ra + rb;
  if (d2 > r * r) return false;
  float dist = std::sqrt(d2);
  // Coincident centres have no direction between them, so up is picked and the depth is the full
  // sum of radii.
  normal = dist > 1e-6f ? dv / dist : Vec3::up();
  depth = r - dist;
  return true;
}

}  // namespace

// Absolute values here mean that negative sizes act like positive ones, and the other functions
// can take radii and extents as non-negative.
Geom makeGeom(const Placement& p) {
  Geom g;
  g.c = p.centre;
  switch (p.kind) {
    case ShapeKind::Sphere:
      g.r = std::fabs(p.radius);
      break;
    case ShapeKind::Box: {
      Quat q = p.rotation.normalized();
      g.ax[0] = q * Vec3::right();
      g.ax[1] = q * Vec3::up();
      g.ax[2] = q * Vec3::forward();
      g.he = {std::fabs(p.halfExtents.x), std::fabs(p.halfExtents.y), std::fabs(p.halfExtents.z)};
      break;
    }
    case ShapeKind::Capsule: {
      Quat q = p.rotation.normalized();
      int axis = std::clamp(p.axis, 0, 2);
      Vec3 local = axis == 0 ? Vec3::right() : (axis == 1 ? Vec3::up() : Vec3::forward());
      g.r = std::fabs(p.radius);
      g.ax[0] = q * local;
      // height spans the caps too. Height 2 and radius 0.5 leave a half segment of 0.5; a height
      // under twice the radius is held at 0, making the capsule a ball.
      g.he = {std::max(0.0f, std::fabs(p.height) * 0.5f - g.r), 0, 0};
      break;
    }
    case ShapeKind::Box2D: {
      Vec3 x = p.rotation.normalized() * Vec3::right();
      // Flattens a 3D rotation into the plane by keeping where the x axis points in xy. If that
      // projection vanishes, the world x axis stands in so the frame stays valid.
      Vec2 v = Vec2{x.x, x.y}.normalized();
      if (v.x == 0 && v.y == 0) v = {1, 0};
      g.c.z = 0;
      g.ax[0] = {v.x, v.y, 0};
      g.ax[1] = {-v.y, v.x, 0};
      g.ax[2] = {0, 0, 1};
      g.he = {std::fabs(p.halfExtents.x), std::fabs(p.halfExtents.y), 0};
      break;
    }
  }
  return g;
}

Aabb bounds(ShapeKind kind, const Geom& g) {
  Vec3 e;
  switch (kind) {
    case ShapeKind::Sphere:
      e = {g.r, g.r, g.r};
      break;
    case ShapeKind::Box:
    case ShapeKind::Box2D:
      for (int j = 0; j < 3; ++j) {
        // Each box axis adds its reach along world axis j. Half extents of 1 turned 45 degrees
        // about z reach 0.707 + 0.707 = 1.414 in x and y.
        float v = std::fabs(at(g.ax[0], j)) * g.he.x + std::fabs(at(g.ax[1], j)) * g.he.y +
                  std::fabs(at(g.ax[2], j)) * g.he.z;
        (j == 0 ? e.x : (j == 1 ? e.y : e.z)) = v;
      }
      break;
    case ShapeKind::Capsule: {
      Vec3 s = g.ax[0] * g.he.x;
      e = {std::fabs(s.x) + g.r, std::fabs(s.y) + g.r, std::fabs(s.z) + g.r};
      break;
    }
  }
  return {g.c - e, g.c + e};
}

// Minimises the distance over both parameters, then repairs the result where it leaves [0, 1].
// Zero-length segments are split off first, because a and e are used as divisors.
float segmentSegmentDistSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  constexpr float kEps = 1e-12f;
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    // both points
  } else if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = dot(d1, d2);
      float denom = a * e - b * b;
      // Comparing with a * e makes the parallel test depend on the angle and not on the lengths.
      // Parallel segments have no single best s, so 0 is used and t follows from it.
      s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment, so s must be solved again for that end.
      // For (0,0)-(4,0) and (1,1)-(3,3), s = 0 gives t = -0.5; t becomes 0, s becomes 0.25 and the
      // squared distance is 1.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return (c1 - c2).sqrMagnitude();
}

float segmentBoxDistSq(Vec3 p, Vec3 q, const Geom& box, float& sOut) {
  float P0[3], D[3], H[3];
  Vec3 rp = p - box.c, dq = q - p;
  for (int i = 0; i < 3; ++i) {
    P0[i] = dot(rp, box.ax[i]);
    D[i] = dot(dq, box.ax[i]);
    H[i] = at(box.he, i);
  }
  // Breakpoints where the segment crosses a slab plane; between two of them the squared distance
  // is one quadratic in the parameter.
  float ts[8];
  // Two ends plus at most two crossings on each of three axes fill exactly the eight slots.
  int n = 0;
  ts[n++] = 0;
  ts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(D[i]) <= 1e-12f) continue;
    for (float sg : {-1.0f, 1.0f}) {
      float t = (sg * H[i] - P0[i]) / D[i];
      if (t > 0 && t < 1) ts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
  float best = kInf;
  sOut = 0;
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = ts[k], t1 = ts[k + 1];
    if (t1 < t0) continue;
    // No slab plane is crossed inside a piece, so its midpoint tells which axes are outside, and
    // on which side, for the whole piece.
    float tm = 0.5f * (t0 + t1);
    float as[3], bs[3];
    int m = 0;
    float A = 0, B = 0;
    for (int i = 0; i < 3; ++i) {
      float v = P0[i] + D[i] * tm;
      float a;
      if (v > H[i])
        a = P0[i] - H[i];
      else if (v < -H[i])
        a = P0[i] + H[i];
      else
        continue;
      as[m] = a;
      bs[m] = D[i];
      ++m;
      A += D[i] * D[i];
      B += 2 * a * D[i];
    }
    // The lowest point of the quadratic, held within the piece. A is 0 when the segment is inside
    // or its outside distance stays constant; any parameter then does, and t0 is taken.
    float t = A > 0 ? std::clamp(-B / (2 * A), t0, t1) : t0;
    float f = 0;
    for (int i = 0; i < m; ++i) {
      float v = as[i] + bs[i] * t;
      f += v * v;
    }
    // Strict, so the earliest piece wins a tie. With half extents 1 and a segment from (-3,2,0) to
    // (1,2,0), both pieces give 1 and sOut stays 0.5.
    if (f < best) {
      best = f;
      sOut = t;
    }
  }
  return best;
}

bool overlap(ShapeKind ka, const Geom& a, ShapeKind kb, const Geom& b) {
  // Swapping leaves the answer unchanged and halves the cases. The switch needs the enum to rank
  // Sphere, Box, Capsule, Box2D in that order; another order would send real pairs to the false
  // branches.
  if (ka > kb) return overlap(kb, b, ka, a);
  switch (ka) {
    case ShapeKind::Sphere:
      switch (kb) {
        case ShapeKind::Sphere:
          return sphereSphere(a.c, a.r, b.c, b.r);
        case ShapeKind::Box:
          return pointBoxDistSq(b, a.c) <= a.r * a.r;
        case ShapeKind::Capsule: {
          Vec3 s = closestOnSegment(segA(b), segB(b), a.c);
          return sphereSphere(a.c, a.r, s, b.r);
        }
        case ShapeKind::Box2D:
          return false;
      }
      break;
    case ShapeKind::Box:
      switch (kb) {
        case ShapeKind::Box:
          return obbObb(a, b);
        case ShapeKind::Capsule: {
          float s;
          return segmentBoxDistSq(segA(b), segB(b), a, s) <= b.r * b.r;
        }
        default:
          return false;
      }
    case ShapeKind::Capsule:
      if (kb == ShapeKind::Capsule) {
        Vec3 c1, c2;
        float r = a.r + b.r;
        return segmentSegmentDistSq(segA(a), segB(a), segA(b), segB(b), c1, c2) <= r * r;
      }
      return false;
    case ShapeKind::Box2D:
      return kb == ShapeKind::Box2D && box2dBox2d(a, b);
  }
  return false;
}

Vec3 closestPoint(ShapeKind k, const Geom& g, Vec3 p) {
  switch (k) {
    case ShapeKind::Sphere: {
      Vec3 d = p - g.c;
      float m2 = d.sqrMagnitude();
      // Returning here also keeps the square root below from being zero, even for radius 0.
      if (m2 <= g.r * g.r) return p;
      return g.c + d * (g.r / std::sqrt(m2));
    }
    case ShapeKind::Box:
      return closestOnBox(g, p);
    case ShapeKind::Capsule: {
      Vec3 s = closestOnSegment(segA(g), segB(g), p);
      Vec3 d = p - s;
      float m2 = d.sqrMagnitude();
      if (m2 <= g.r * g.r) return p;
      return s + d * (g.r / std::sqrt(m2));
    }
    case ShapeKind::Box2D:
      break;
  }
  return p;
}

bool rayShape(ShapeKind k, const Geom& g, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) {
  switch (k) {
    case ShapeKind::Sphere: {
      // Strict, so an origin exactly on the surface goes on and can hit at t = 0.
      if ((o - g.c).sqrMagnitude() < g.r * g.r) return false;
      if (!rayBall(g.c, g.r, o, d, maxT, t)) return false;
      normal = (o + d * t - g.c).normalized();
      if (normal == Vec3::zero()) normal = -d;
      return true;
    }
    case ShapeKind::Box: {
      Vec3 lo = toLocal(g, o);
      if (std::fabs(lo.x) < g.he.x && std::fabs(lo.y) < g.he.y && std::fabs(lo.z) < g.he.z) return false;
      // A direction is only rotated, not shifted. Rotation keeps lengths, so t means the same in
      // both frames.
      Vec3 ld{dot(d, g.ax[0]), dot(d, g.ax[1]), dot(d, g.ax[2])};
      int axis;
      float sign;
      if (!rayBoxLocal(g.he, lo, ld, maxT, t, axis, sign)) return false;
      normal = g.ax[axis] * sign;
      return true;
    }
    case ShapeKind::Capsule: {
      Vec3 a = segA(g), b = segB(g);
      if ((o - closestOnSegment(a, b, o)).sqrMagnitude() < g.r * g.r) return false;
      if (!rayCapsuleRaw(g.c, g.ax[0], g.he.x, g.r, o, d, maxT, t)) return false;
      Vec3 p = o + d * t;
      normal = (p - closestOnSegment(a, b, p)).normalized();
      if (normal == Vec3::zero()) normal = -d;
      return true;
    }
    case ShapeKind::Box2D:
      return false;
  }
  return false;
}

bool sweepSphere(ShapeKind k, const Geom& g, Vec3 o, float radius, Vec3 d, float maxT, float& t, Vec3& point,
                 Vec3& normal) {
  float best = kInf;
  switch (k) {
    // With radius 1 lying 5 ahead and a swept radius of 0.5, the grown ball is met at t = 3.5 and
    // the touching point lies at 4.
    case ShapeKind::Sphere: {
      float r = g.r + radius;
      if ((o - g.c).sqrMagnitude() < r * r) return false;
      if (!rayBall(g.c, r, o, d, maxT, best)) return false;
      break;
    }
    case ShapeKind::Capsule: {
      float r = g.r + radius;
      if ((o - closestOnSegment(segA(g), segB(g), o)).sqrMagnitude() < r * r) return false;
      if (!rayCapsuleRaw(g.c, g.ax[0], g.he.x, r, o, d, maxT, best)) return false;
      break;
    }
    case ShapeKind::Box: {
      if (pointBoxDistSq(g, o) < radius * radius) return false;
      // The swept volume is the box grown by the radius: three boxes each grown along one axis,
      // and a capsule round every edge (its ends cover the corners).
      Vec3 lo = toLocal(g, o);
      Vec3 ld{dot(d, g.ax[0]), dot(d, g.ax[1]), dot(d, g.ax[2])};
      for (int i = 0; i < 3; ++i) {
        Vec3 he = g.he;
        (i == 0 ? he.x : (i == 1 ? he.y : he.z)) += radius;
        float tt;
        int axis;
        float sign;
        // Shortening the ray to the best hit so far lets later parts drop out early.
        if (rayBoxLocal(he, lo, ld, std::min(maxT, best), tt, axis, sign)) best = std::min(best, tt);
      }
      if (radius > 0) {
        for (int i = 0; i < 3; ++i) {
          // i is the direction of the edge and j, m the other two axes; four sign pairs for each i
          // give the twelve edges.
          int j = (i + 1) % 3, m = (i + 2) % 3;
          for (float sj : {-1.0f, 1.0f})
            for (float sm : {-1.0f, 1.0f}) {
              Vec3 c = g.c + g.ax[j] * (sj * at(g.he, j)) + g.ax[m] * (sm * at(g.he, m));
              float tt;
              if (rayCapsuleRaw(c, g.ax[i], at(g.he, i), radius, o, d, std::min(maxT, best), tt))
                best = std::min(best, tt);
            }
        }
      }
      if (best == kInf) return false;
      break;
    }
    case ShapeKind::Box2D:
      return false;
  }
  t = best;
  Vec3 c = o + d * t;
  // The hit was found on the grown shape, so the contact is recovered as the point of the real
  // shape nearest the sphere's centre at time t.
  point = closestPoint(k, g, c);
  normal = (c - point).normalized();
  if (normal == Vec3::zero()) normal = -d;
  return true;
}

// Uses the same kind ordering as overlap, but here a swap matters: the normal comes back pointing
// the other way and is negated.
bool penetration(ShapeKind ka, const Geom& a, ShapeKind kb, const Geom& b, Vec3& normal, float& depth) {
  if (ka > kb) {
    if (!penetration(kb, b, ka, a, normal, depth)) return false;
    normal = -normal;
    return true;
  }
  switch (ka) {
    case ShapeKind::Sphere:
      switch (kb) {
        case ShapeKind::Sphere:
          return ballBallPenetration(a.c, a.r, b.c, b.r, normal, depth);
        case ShapeKind::Box:
          return ballBoxPenetration(a.c, a.r, b, normal, depth);
        case ShapeKind::Capsule:
          return ballBallPenetration(a.c, a.r, closestOnSegment(segA(b), segB(b), a.c), b.r, normal, depth);
        case ShapeKind::Box2D:
          return false;
      }
      break;
    case ShapeKind::Box:
      switch (kb) {
        case ShapeKind::Box:
          return boxBoxPenetration(a, b, normal, depth);
        case ShapeKind::Capsule: {
          // The capsule acts as the ball at its segment point nearest the box.
          float s;
          segmentBoxDistSq(segA(b), segB(b), a, s);
          Vec3 p = segA(b) + (segB(b) - segA(b)) * s;
          if (!ballBoxPenetration(p, b.r, a, normal, depth)) return false;
          // The ball test points from the box to the ball, which is from a to b here; callers
          // expect b to a.
          normal = -normal;
          return true;
        }
        default:
          return false;
      }
    case ShapeKind::Capsule:
      if (kb == ShapeKind::Capsule) {
        Vec3 c1, c2;
        // Each capsule acts as a ball at its closest segment point. Where the segments cross,
        // those points coincide and the normal falls back to up.
        segmentSegmentDistSq(segA(a), segB(a), segA(b), segB(b), c1, c2);
        return ballBallPenetration(c1, a.r, c2, b.r, normal, depth);
      }
      return false;
    case ShapeKind::Box2D:
      return false;
  }
  return false;
}

}  // namespace eng::physics
