#pragma once
// A navigation agent: it walks to its destination in the frame update, round the obstacles of the
// current navigation mesh (NavMeshSurface::current()) when one is baked, else in a straight line.
//  setDestination(): pathPending() reads true until the agent's next frame update, which plans the
//  path; the agent moves from that update on. Setting the destination it already walks to keeps
//  the path. The agent plans again when the destination changes, when the current mesh changes
//  (a bake, a surface gone), when something else moves it off its path, and when it reaches the
//  end of a path longer than its corner buffer.
//  On a mesh: the path is a list of corners (corners()); a destination off the mesh or cut off
//  from the agent is replaced by the nearest reachable point (pathEnd(), pathStatus() Partial), an
//  agent off the mesh first walks onto it, and with no way at all (Invalid) it stands; each with a
//  warning naming why (each kind once per agent until it is enabled again). Across the ground it follows the corners; its height follows the mesh's
//  rises and falls, keeping whatever height above the mesh it stood at.
//  Without a mesh (one warning until one is baked): the ground is the horizontal plane at the
//  agent's own height, so destinations are taken at that height and it walks straight to them.
//  Distances are measured across the ground (x and z).
//  Movement: the speed builds up by `acceleration` per second (<= 0: at once) up to `speed`;
//  the agent turns towards its heading by `angularSpeed` degrees per second (<= 0: at once;
//  only while updateRotation). It halts once remainingDistance() <= stoppingDistance (and
//  never overshoots the path's end).
//  isStopped holds the agent where it is and keeps its destination. Disabling the agent drops
//  its path; a disabled agent does nothing. warp() puts the agent somewhere at once and drops
//  its path. The frame update allocates nothing.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/nav/nav_mesh_surface.h"

namespace eng {

class NavAgent : public Behaviour {
 public:
  ENG_COMPONENT(NavAgent)
  static constexpr int kMaxCorners = 32;  // a longer path is walked in parts

  // Editor-set fields.
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;
  float stoppingDistance = 0.0f;
  bool updateRotation = true;
  bool isStopped = false;

  // False (with a warning) when the agent is disabled or inactive, as there is no one to walk.
  bool setDestination(Vec3 target);
  // As asked; the path may end elsewhere (pathEnd()).
  [[nodiscard]] Vec3 destination() const { return destination_; }
  // Dropped path: the agent stands still with nothing to reach.
  void resetPath();
  void warp(Vec3 position);

  [[nodiscard]] bool pathPending() const { return pending_; }
  [[nodiscard]] bool hasPath() const { return hasPath_ || pending_; }
  // Along the path still ahead, across the ground; before the path is planned, straight to the
  // destination; 0 without a path.
  [[nodiscard]] float remainingDistance() const;
  [[nodiscard]] Vec3 velocity() const { return velocity_; }

  // Of the last plan: Complete without a mesh (a straight line reaches anywhere).
  [[nodiscard]] NavPathStatus pathStatus() const { return status_; }
  [[nodiscard]] Vec3 pathEnd() const { return pathEnd_; }
  // The corners still ahead, the next one (steeringTarget()) first.
  [[nodiscard]] std::span<const Vec3> corners() const;
  [[nodiscard]] Vec3 steeringTarget() const;
  // The last plan ran on a navigation mesh (false: a straight line).
  [[nodiscard]] bool onNavMesh() const { return onMesh_; }

  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void plan();
  void planStraight(Vec3 from);
  bool firstWarning(uint8_t kind);

  Vec3 destination_{};
  Vec3 velocity_{};
  Vec3 pathEnd_{};
  Vec3 lastPos_{};       // where the agent left itself after its last step
  float surfaceY_ = 0;   // the path's height under the agent
  float currentSpeed_ = 0.0f;
  std::array<Vec3, kMaxCorners> corners_{};
  std::array<float, kMaxCorners> after_{};  // path length from each corner to the end
  int cornerCount_ = 0;
  int cornerIndex_ = 0;
  uint32_t planGeneration_ = 0;
  NavPathStatus status_ = NavPathStatus::Invalid;
  uint8_t warned_ = 0;
  bool pending_ = false;
  bool hasPath_ = false;
  bool onMesh_ = false;
  bool truncated_ = false;
  bool warnedInactive_ = false;
};

}  // namespace eng
