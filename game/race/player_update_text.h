#pragma once
// The finish and its podium. The first racers to cross the finish, computer or player, jump onto
// the podium places in order of arrival; the flags drop as they land, and 1.5 seconds after the
// third landing the race is complete. Later racers are recorded but keep running.
// A race the player already lost on a hurdle stays failed: a computer racer landing third after
// the crash does not turn it into a win.
#include <vector>

#include "engine/anim/particle_effect.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class PlayerUpdateText final : public eng::Component {
 public:
  ENG_COMPONENT(PlayerUpdateText)

  static constexpr int kPlacesToComplete = 3;

  std::vector<eng::Ref<eng::Transform>> targetPositions;  // podium places, in order of arrival
  std::vector<eng::Ref<eng::Transform>> endingFlag;       // three podium flags
  int updateSetCount = 0;
  int updateCompleteCount = 0;
  std::vector<eng::Ref<eng::GameObject>> triggeredObjects;
  eng::Ref<eng::ParticleEffect> raceCompleteParticle;

  void MoveObjectToNextPosition(eng::GameObject& obj);
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void Landed(eng::GameObject& obj);
  void LowerFlag(size_t index);
};

}  // namespace game
