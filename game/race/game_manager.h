#pragma once
// The race scene's small manager: the loading overlay, the player's boost effect, and the
// operations behind the race panels' buttons (tap to start, race again, back to the main game).
#include "engine/anim/particle_effect.h"
#include "engine/engine.h"

namespace game {

class GameManager final : public eng::Behaviour {
 public:
  ENG_COMPONENT(GameManager)

  // The main game scene the race returns to.
  static constexpr int kMainSceneBuildIndex = 1;

  static inline eng::ClassWide<eng::Ref<GameManager>> instance;
  [[nodiscard]] static GameManager* Instance() { return instance.get().get(); }

  eng::Ref<eng::ParticleEffect> racePlayerBoostPar;
  eng::Ref<eng::GameObject> loading;

  // Tap to start: the race begins.
  void TapToStart();
  // Shows the overlay and loads the race again (the same track after a fail, the next after a win).
  void Restart();
  // Shows the overlay and goes back to the main game scene.
  void CompleteRestart();

  void awake() override;
  void start() override;
};

}  // namespace game
