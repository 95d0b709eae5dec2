#pragma once
// A boost pad: the player's racer that runs over it goes 20 faster for 1.65 seconds. Boosts
// stack, and each pad takes back its own 20 when its time is up. Any racer makes the pad buzz.
// The pad counts each boost's 1.65 s of game time itself, in a list sized on creation, so a
// boost during the race allocates nothing.
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/race/path_follower.h"

namespace GameAssets::GameSet::GameDevUtils::Managers {

class RaceBooster final : public eng::Behaviour {
 public:
  ENG_COMPONENT(RaceBooster)

  static constexpr float kBoost = 20;
  static constexpr float kBoostSeconds = 1.65f;

  void awake() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;

  // Boosts of this pad still running.
  [[nodiscard]] size_t pendingResets() const { return pending_.size(); }

 private:
  struct PendingReset {
    eng::Ref<game::PathFollower1> follower;
    float waited = 0;
  };
  // Takes the boost back from `follower` and puts the effect away.
  static void RaceResetSpeed(const eng::Ref<game::PathFollower1>& follower);

  std::vector<PendingReset> pending_;
};

}  // namespace GameAssets::GameSet::GameDevUtils::Managers
