#pragma once
// The finish's two celebration effects, played whenever the player's racer enters.
#include "engine/anim/particle_effect.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class EndPointRaceParticle final : public eng::Component {
 public:
  ENG_COMPONENT(EndPointRaceParticle)

  eng::Ref<eng::ParticleEffect> raceEndPointParticel_1;
  eng::Ref<eng::ParticleEffect> raceEndPointParticel_2;

  void onTriggerEnter(eng::Collider& other) override;
};

// Reads the saved bottle index of the race standings; nothing else uses it.
class RacePositioning final : public eng::Component {
 public:
  ENG_COMPONENT(RacePositioning)

  eng::Ref<eng::GameObject> startPoint;
  eng::Ref<eng::GameObject> endPoint;
  int bottleIndex = 0;

  void awake() override;
};

}  // namespace game
