#pragma once
// A scene's navigation mesh: the walkable ground inside a box, with the scene's static colliders
// cut out of it, and the path queries agents walk by.
//  Baking (bake(), or at start with bakeOnStart): every enabled, solid (not trigger) 3D collider of
//  this object's scene whose object is active, on a layer of `layerMask`, has no rigid body on
//  itself or an ancestor and carries no NavAgent is turned into triangles; so is the floor (a flat
//  plane through this object's position across the bounds) when `floor` is set. Recast voxelises
//  them and keeps the surfaces an agent of `agentRadius` and `agentHeight` can stand on, steps up
//  to `agentClimb` and slopes up to `agentSlope` degrees, shrunk by the agent's radius away from
//  walls; Detour holds the result. Bake once per scene load, after the obstacles are placed;
//  colliders that move later are not seen until the next bake.
//  The bounds are a box on the world axes: this object's position + `center`, `size` across.
//  Queries answer only while the surface is baked, enabled and its object active. The newest such
//  surface is current() (the one agents use); destroying, disabling or clearing it hands that over
//  to none, and agents re-plan whenever the current mesh changes (generation()).
//  Queries share one search state per surface and allocate nothing.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace eng {

enum class NavPathStatus {
  Complete,  // ends at the destination
  Partial,   // ends at the nearest reachable point: the destination is off the mesh or cut off
  Invalid,   // no path: no mesh, or nothing of it near the start
};

struct NavPathResult {
  NavPathStatus status = NavPathStatus::Invalid;
  int cornerCount = 0;        // corners written, the last one the path's end
  Vec3 start;                 // the start as placed on the mesh
  Vec3 end;                   // where the path ends (the destination, or the nearest reachable point)
  bool startOffMesh = false;  // the start was farther than offMeshTolerance() from the mesh
  bool endOffMesh = false;    // the destination was farther than that from the mesh
  bool truncated = false;     // longer than the buffers: the corners lead part of the way
};

class NavMeshSurface final : public Component {
 public:
  ENG_COMPONENT(NavMeshSurface)
  NavMeshSurface();
  // A copy takes the settings; it bakes a mesh of its own.
  NavMeshSurface(const NavMeshSurface& o);
  ~NavMeshSurface() override;

  // Editor-set fields, read by bake().
  Vec3 center;
  Vec3 size{60, 8, 60};
  bool floor = true;
  uint32_t layerMask = 0xffffffffu;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;  // degrees
  float cellSize = 0.2f;     // across the ground; finer follows obstacles closer and bakes slower
  float cellHeight = 0.1f;
  bool bakeOnStart = true;

  // Builds the mesh from the scene as it stands; false (with an error naming the setting or the
  // step) when the settings are bad or nothing walkable is left, and the old mesh is dropped.
  // A bake of the same colliders with the same settings as one of the last few (a scene loaded
  // again) copies that mesh instead of building it anew.
  bool bake();
  // Drops the meshes kept for bakes to come (benchmarks of the bake itself start from none).
  static void forgetBakes();
  void clear();
  [[nodiscard]] bool hasMesh() const;
  [[nodiscard]] int polygonCount() const;
  [[nodiscard]] int obstacleCount() const { return obstacles_; }  // colliders in the last bake

  // The surface agents use: the newest baked one that is enabled and active (may be null).
  [[nodiscard]] static NavMeshSurface* current();
  // Moves on whenever the current mesh changes (a bake, a clear, a surface gone or back).
  [[nodiscard]] static uint32_t generation();

  // Destinations and starts closer than this to the mesh (across the ground) count as on it:
  // the mesh keeps the agent's radius (and a cell) away from walls.
  [[nodiscard]] float offMeshTolerance() const;
  // The nearest point of the mesh within maxDistance across the ground and half the agent's
  // height up or down; false when there is none.
  bool samplePosition(Vec3 position, float maxDistance, Vec3& onMesh) const;
  // Corners of the shortest path from `from` to `to` on the mesh, the start left out. A start or
  // a destination off the mesh is taken to its nearest point on it, at about its own level
  // first (within half the agent's height), so a point beside an obstacle stays on the ground.
  NavPathResult calculatePath(Vec3 from, Vec3 to, std::span<Vec3> corners) const;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct Baked;
  std::unique_ptr<Baked> baked_;
  int obstacles_ = 0;
};

}  // namespace eng
