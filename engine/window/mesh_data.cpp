/*
 * Builds the vertices of the renderer's primitive shapes in plain memory, with no GL calls.
 * buildPrimitive() picks a builder, and the builders emit their faces through triangle(), which
 * gives the three corners one shared normal. Round shapes start as a profile turned around y by
 * lathe(), whose faces fixWinding() then turns outwards; flat ends are added after that step with
 * their winding already right.
 */
#include "engine/window/mesh_data.h"

#include <array>
#include <cmath>

namespace eng {
namespace {

// The normal follows the right-hand rule, so corners listed counter-clockwise as seen from outside
// give an outward normal.
void triangle(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = Vec3::cross(b - a, c - a).normalized();
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

// Splits along the a-c diagonal; the corners must go round the edge in order and lie in one plane
// for both halves to share a normal.
void quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  triangle(out, a, b, c);
  triangle(out, a, c, d);
}

std::vector<MeshVertex> box() {
  std::vector<MeshVertex> v;
  const float h = 0.5f;
  // Corners 0 to 3 go round the -z face and 4 to 7 lie opposite them at +z, so p[i + 4] is p[i]
  // moved along z.
  const Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
  quad(v, p[0], p[3], p[2], p[1]);  // -z
  quad(v, p[4], p[5], p[6], p[7]);  // +z
  quad(v, p[0], p[4], p[7], p[3]);  // -x
  quad(v, p[1], p[2], p[6], p[5]);  // +x
  quad(v, p[3], p[7], p[6], p[2]);  // +y
  quad(v, p[0], p[1], p[5], p[4]);  // -y
  return v;
}

// An icosahedron split once: 80 faces, radius 0.5.
std::vector<MeshVertex> sphere() {
  // The golden ratio: the corners of three rectangles of sides 2 and 2t are the 12 corners of a
  // regular icosahedron.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::array<Vec3, 12> p = {Vec3{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                            {0, -1, -t},    {0, 1, -t}, {t, 0, -1},  {t, 0, 1},   {-t, 0, -1}, {-t, 0, 1}};
  const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                        {3, 8, 9},   {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  std::vector<MeshVertex> v;
  // Pushes a point out to radius 0.5. Edge midpoints need this too, as they lie inside the sphere.
  auto s = [](Vec3 a) { return a.normalized() * 0.5f; };
  for (const auto& tri : f) {
    Vec3 a = s(p[static_cast<size_t>(tri[0])]), b = s(p[static_cast<size_t>(tri[1])]),
         c = s(p[static_cast<size_t>(tri[2])]);
    Vec3 ab = s((a + b) * 0.5f), bc = s((b + c) * 0.5f), ca = s((c + a) * 0.5f);
    // Three corner triangles and the middle one, all in the parent's winding: 20 faces become 80,
    // or 240 vertices.
    triangle(v, a, ab, ca);
    triangle(v, b, bc, ab);
    triangle(v, c, ca, bc);
    triangle(v, ab, bc, ca);
  }
  return v;
}

// A ring-based solid of revolution around y: radius(y) sampled at the given heights.
std::vector<MeshVertex> lathe(const std::vector<std::pair<float, float>>& profile, int sides) {
  // The profile holds (height, radius) pairs. Neighbouring pairs form a band of `sides` quads, so
  // n pairs give n - 1 bands and fewer than two give no faces.
  std::vector<MeshVertex> v;
  auto at = [&](size_t i, int s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
    return Vec3{std::cos(a) * profile[i].second, profile[i].first, std::sin(a) * profile[i].second};
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < sides; ++s) {
      Vec3 a = at(i, s), b = at(i, s + 1), c = at(i + 1, s + 1), d = at(i + 1, s);
      // Where a ring shrinks to a point, half of the quad would have no area and no usable normal,
      // so one triangle is emitted instead.
      if (profile[i].second < 1e-5f)
        triangle(v, a, c, d);
      else if (profile[i + 1].second < 1e-5f)
        triangle(v, a, b, c);
      else
        quad(v, a, b, c, d);
    }
  return v;
}

// Expects whole triangles with flat normals, from a solid that bulges away from the y axis.
// Swapping two corners reverses the winding, and the normals are negated to agree with it.
std::vector<MeshVertex> fixWinding(std::vector<MeshVertex> v) {
  // Faces point outwards: flip any triangle whose normal faces the axis.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec3 centre = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
    Vec3 out{centre.x, 0, centre.z};
    // A triangle centred on the axis has no sideways direction, so up or down from the origin
    // decides.
    if (out.sqrMagnitude() < 1e-8f) out = {0, centre.y, 0};
    if (Vec3::dot(v[i].normal, out) < 0) {
      std::swap(v[i + 1], v[i + 2]);
      for (int k = 0; k < 3; ++k) v[i + static_cast<size_t>(k)].normal = -v[i + static_cast<size_t>(k)].normal;
    }
  }
  return v;
}

// Adds a fan of triangles at y1 facing up and one at y0 facing down; the opposite corner order
// makes the difference. fixWinding() could not settle these, because a vertical normal has a zero
// dot product with its sideways direction.
std::vector<MeshVertex> capCylinder(std::vector<MeshVertex> v, int sides, float r, float y0, float y1) {
  for (int s = 0; s < sides; ++s) {
    float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
    float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(sides);
    Vec3 p0{std::cos(a0) * r, 0, std::sin(a0) * r}, p1{std::cos(a1) * r, 0, std::sin(a1) * r};
    triangle(v, Vec3{0, y1, 0}, Vec3{p1.x, y1, p1.z}, Vec3{p0.x, y1, p0.z});
    triangle(v, Vec3{0, y0, 0}, Vec3{p0.x, y0, p0.z}, Vec3{p1.x, y0, p1.z});
  }
  return v;
}

std::vector<MeshVertex> wing() {
  // A flat leaf in the xz plane, both faces.
  std::vector<MeshVertex> v;
  const Vec3 p[6] = {{0, 0, -0.5f}, {0.35f, 0, -0.2f}, {0.4f, 0, 0.2f}, {0, 0, 0.5f}, {-0.4f, 0, 0.2f}, {-0.35f, 0, -0.2f}};
  // A fan from the tip p[0]: four triangles, emitted in both windings so that each side has its
  // own normal, 24 vertices in all.
  for (int i = 1; i < 5; ++i) {
    triangle(v, p[0], p[i + 1], p[i]);
    triangle(v, p[0], p[i], p[i + 1]);
  }
  return v;
}

}  // namespace

std::vector<MeshVertex> buildPrimitive(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return box();
    case MeshKind::Sphere: return sphere();
    case MeshKind::Capsule: {
      std::vector<std::pair<float, float>> prof;
      const float r = 0.3f;
      // The lower cap, from the pole up to the rim. With r = 0.3, i = 0 gives height -0.5 and
      // radius 0, i = 1 gives about -0.46 and 0.15, and i = 3 gives -0.2 and 0.3.
      for (int i = 0; i <= 3; ++i) {
        float a = kPi * 0.5f * static_cast<float>(i) / 3.0f;
        prof.push_back({-0.5f + r - r * std::cos(a), r * std::sin(a)});
      }
      // The upper cap mirrors it, from the rim at 0.2 to the pole at 0.5; the band between the two
      // rims becomes the straight wall.
      for (int i = 3; i >= 0; --i) {
        float a = kPi * 0.5f * static_cast<float>(i) / 3.0f;
        prof.push_back({0.5f - r + r * std::cos(a), r * std::sin(a)});
      }
      return fixWinding(lathe(prof, 10));
    }
    case MeshKind::Cylinder: return capCylinder(fixWinding(lathe({{-0.5f, 0.5f}, {0.5f, 0.5f}}, 10)), 10, 0.5f, -0.5f, 0.5f);
    case MeshKind::Cone: {
      // The zero radius at the top makes lathe() emit single triangles that meet in the apex. The
      // loop below closes the base, facing down.
      auto v = fixWinding(lathe({{-0.5f, 0.5f}, {0.5f, 0.0f}}, 8));
      for (int s = 0; s < 8; ++s) {
        float a0 = 2 * kPi * static_cast<float>(s) / 8, a1 = 2 * kPi * static_cast<float>(s + 1) / 8;
        triangle(v, Vec3{0, -0.5f, 0}, Vec3{std::cos(a0) * 0.5f, -0.5f, std::sin(a0) * 0.5f},
                 Vec3{std::cos(a1) * 0.5f, -0.5f, std::sin(a1) * 0.5f});
      }
      return v;
    }
    case MeshKind::Wing: return wing();
    case MeshKind::Count: break;
  }
  // Count and values outside the enum give an empty mesh.
  return {};
}

}  // namespace eng
