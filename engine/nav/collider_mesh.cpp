/*
 * Turns box, sphere and capsule placements into triangles appended to a shared soup. appendSolid
 * picks the shape: a box lists its own corners and faces, while the round shapes go through
 * appendLathe. Vertices go in before the triangles that index them, and indices count from what
 * the soup already holds, so several solids can follow one another. addTriangle settles the
 * winding from a point inside the solid, so the index lists need no consistent order.
 */
#include "engine/nav/collider_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/quat.h"

namespace eng::nav {
namespace {
constexpr int kSegments = 12;  // around the axis
constexpr int kRings = 6;      // pole to pole (even, so the equator is a ring)

// A solid of revolution about `axis` through `c`: rings from the lower pole to the upper one.
// The lower half sits `halfLength` below the centre, the upper half above it (a capsule; 0 gives
// a ball). Facets are pushed out so their flat faces still enclose the round surface.
void appendLathe(Vec3 c, Vec3 axis, Vec3 u, Vec3 v, float radius, float halfLength, TriangleSoup& out) {
  const float pi = std::numbers::pi_v<float>;
  // A flat facet dips inside the circle through its corners by the cosine of half its angle, once
  // around the axis and once from pole to pole. Both half angles are 15 degrees here, so grow is 1
  // / (0.966 * 0.966), about 1.072.
  const float grow = 1.0f / (std::cos(pi / kSegments) * std::cos(pi / (2 * kRings)));
  const float r = radius * grow;
  struct Ring {
    float across, along;
  };
  std::vector<Ring> rings;
  for (int k = 0; k <= kRings; ++k) {
    const float lat = -pi / 2 + pi * static_cast<float>(k) / kRings;
    const float shift = k < kRings / 2 ? -halfLength : halfLength;
    // A capsule gets its equator twice, at -halfLength and then at +halfLength, and the band
    // between them is the straight wall. A ball skips the extra ring, which would only add
    // triangles without area.
    if (k == kRings / 2 && halfLength > 0) rings.push_back({r * std::cos(lat), r * std::sin(lat) - halfLength});
    rings.push_back({r * std::cos(lat), r * std::sin(lat) + shift});
  }
  const int bottom = out.addVertex(c + axis * rings.front().along);
  const int top = out.addVertex(c + axis * rings.back().along);
  std::vector<int> first;  // first vertex of each inner ring
  // The first and last rings are the poles, already added as single vertices, so a ball has 5
  // inner rings and a capsule 6.
  for (size_t k = 1; k + 1 < rings.size(); ++k) {
    first.push_back(out.vertexCount());
    for (int s = 0; s < kSegments; ++s) {
      const float a = 2 * pi * static_cast<float>(s) / kSegments;
      out.addVertex(c + axis * rings[k].along + (u * std::cos(a) + v * std::sin(a)) * rings[k].across);
    }
  }
  for (int s = 0; s < kSegments; ++s) {
    // Wraps round to close the ring: segment 11 joins back to vertex 0.
    const int n = (s + 1) % kSegments;
    out.addTriangle(bottom, first.front() + s, first.front() + n, c);
    out.addTriangle(top, first.back() + s, first.back() + n, c);
    for (size_t k = 0; k + 1 < first.size(); ++k) {
      const int a0 = first[k] + s, a1 = first[k] + n, b0 = first[k + 1] + s, b1 = first[k + 1] + n;
      out.addTriangle(a0, a1, b1, c);
      out.addTriangle(a0, b1, b0, c);
    }
  }
}

Vec3 unitAxis(int axis) { return axis == 0 ? Vec3::right() : axis == 2 ? Vec3::forward() : Vec3::up(); }
}  // namespace

int TriangleSoup::addVertex(Vec3 v) {
  verts.insert(verts.end(), {v.x, v.y, v.z});
  return vertexCount() - 1;
}

void TriangleSoup::addTriangle(int a, int b, int c, Vec3 inside) {
  const Vec3 pa = vertex(a), pb = vertex(b), pc = vertex(c);
  const Vec3 n = Vec3::cross(pb - pa, pc - pa);
  const Vec3 centroid = (pa + pb + pc) / 3.0f;
  // Only the sign counts, so the normal needs no unit length. If it points towards `inside`,
  // swapping two corners reverses it.
  if (Vec3::dot(n, centroid - inside) < 0) std::swap(b, c);
  tris.insert(tris.end(), {a, b, c});
}

void TriangleSoup::addQuadUp(Vec3 lo, Vec3 hi, float y) {
  const int a = addVertex({lo.x, y, lo.z}), b = addVertex({hi.x, y, lo.z});
  const int c = addVertex({hi.x, y, hi.z}), d = addVertex({lo.x, y, hi.z});
  // Any point under the plane would do as the inside. As listed, both triangles face down, so
  // addTriangle swaps each to face up.
  const Vec3 below{(lo.x + hi.x) / 2, y - 1, (lo.z + hi.z) / 2};
  addTriangle(a, b, c, below);
  addTriangle(a, c, d, below);
}

void appendSolid(const physics::Placement& p, TriangleSoup& out) {
  using physics::ShapeKind;
  switch (p.kind) {
    case ShapeKind::Box: {
      const Vec3 he{std::fabs(p.halfExtents.x), std::fabs(p.halfExtents.y), std::fabs(p.halfExtents.z)};
      const int base = out.vertexCount();
      for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side of one axis: corner 5 (binary 101) is at +x, -y, +z. The face
        // table relies on this numbering.
        const Vec3 local{i & 1 ? he.x : -he.x, i & 2 ? he.y : -he.y, i & 4 ? he.z : -he.z};
        out.addVertex(p.centre + p.rotation * local);
      }
      // Faces by the corner bits they share: two triangles each.
      static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
      // Each row goes round its face's edge, so triangles 0-1-2 and 0-2-3 cover it without
      // overlapping.
      for (const auto& f : kFaces) {
        out.addTriangle(base + f[0], base + f[1], base + f[2], p.centre);
        out.addTriangle(base + f[0], base + f[2], base + f[3], p.centre);
      }
      break;
    }
    case ShapeKind::Sphere: {
      const float r = std::fabs(p.radius);
      // A ball looks the same however it is turned, so the rotation is left out and world axes
      // serve.
      appendLathe(p.centre, Vec3::up(), Vec3::right(), Vec3::forward(), r, 0.0f, out);
      break;
    }
    case ShapeKind::Capsule: {
      const int axis = std::clamp(p.axis, 0, 2);
      const Vec3 a = p.rotation * unitAxis(axis);
      // Stepping through the axes modulo 3 gives the two perpendicular to the capsule's own: for
      // axis 1 they are 2 and 0.
      const Vec3 u = p.rotation * unitAxis((axis + 1) % 3);
      const Vec3 v = p.rotation * unitAxis((axis + 2) % 3);
      const float r = std::fabs(p.radius);
      // The height includes both round caps: height 2 with radius 0.5 leaves 0.5 each side of the
      // centre. A height below twice the radius gives 0, hence a ball.
      const float half = std::max(std::fabs(p.height) / 2 - r, 0.0f);
      appendLathe(p.centre, a, u, v, r, half, out);
      break;
    }
    case ShapeKind::Box2D:
      break;
  }
}

}  // namespace eng::nav
