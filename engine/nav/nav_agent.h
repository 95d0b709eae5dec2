#pragma once
// A navigation agent for flat ground: it walks a straight line to its destination in the
// frame update. The ground is the horizontal plane at the agent's own height, so destinations
// are taken at that height and distances are measured across the plane.
//  setDestination(): pathPending() reads true until the agent's next frame update, which plans
//  the (straight) path; the agent moves from that update on.
//  Movement: the speed builds up by `acceleration` per second (<= 0: at once) up to `speed`;
//  the agent turns towards its heading by `angularSpeed` degrees per second (<= 0: at once;
//  only while updateRotation). It halts once remainingDistance() <= stoppingDistance (and
//  never overshoots the destination).
//  isStopped holds the agent where it is and keeps its destination. Disabling the agent drops
//  its path; a disabled agent does nothing. warp() puts the agent somewhere at once and drops
//  its path.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace eng {

class NavAgent : public Behaviour {
 public:
  ENG_COMPONENT(NavAgent)

  // Editor-set fields.
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;
  float stoppingDistance = 0.0f;
  bool updateRotation = true;
  bool isStopped = false;

  // False (with a warning) when the agent is disabled or inactive, as there is no one to walk.
  bool setDestination(Vec3 target);
  [[nodiscard]] Vec3 destination() const { return destination_; }
  // Dropped path: the agent stands still with nothing to reach.
  void resetPath();
  void warp(Vec3 position);

  [[nodiscard]] bool pathPending() const { return pending_; }
  [[nodiscard]] bool hasPath() const { return hasPath_ || pending_; }
  // Across the ground to the destination; 0 without a path.
  [[nodiscard]] float remainingDistance() const;
  [[nodiscard]] Vec3 velocity() const { return velocity_; }

  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  Vec3 destination_{};
  Vec3 velocity_{};
  float currentSpeed_ = 0.0f;
  bool pending_ = false;
  bool hasPath_ = false;
  bool warnedInactive_ = false;
};

}  // namespace eng
