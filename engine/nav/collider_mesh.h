#pragma once
// Closed triangle meshes of collider shapes, for the navigation mesh's rasterizer. Each solid is
// convex and wound with its normals outwards; curved shapes are faceted so the facets enclose the
// true surface (an obstacle never comes out smaller than its collider).
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/shape.h"

namespace eng::nav {

struct TriangleSoup {
  std::vector<float> verts;  // x, y, z per vertex
  std::vector<int> tris;     // three vertex indices per triangle

  [[nodiscard]] int vertexCount() const { return static_cast<int>(verts.size() / 3); }
  [[nodiscard]] int triangleCount() const { return static_cast<int>(tris.size() / 3); }
  [[nodiscard]] Vec3 vertex(int i) const { return {verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]}; }
  int addVertex(Vec3 v);
  // Wound so its normal points away from `inside`.
  void addTriangle(int a, int b, int c, Vec3 inside);
  // A horizontal rectangle facing up.
  void addQuadUp(Vec3 lo, Vec3 hi, float y);
};

// Appends the solid of a 3D collider placement (sphere, box, capsule); flat boxes add nothing.
void appendSolid(const physics::Placement& p, TriangleSoup& out);

}  // namespace eng::nav
