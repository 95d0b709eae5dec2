#pragma once
// Dresses the player's racer with the insect grown in the main game: the saved evolution count
// of "InsectScene" picks the model, which is hung under the racer and becomes the model the
// sideways steering slides.
#include <vector>

#include "engine/engine.h"
#include "engine/ui/text.h"

namespace game {

class RaceInsect final : public eng::Component {
 public:
  ENG_COMPONENT(RaceInsect)

  static inline eng::ClassWide<eng::Ref<RaceInsect>> instance;
  [[nodiscard]] static RaceInsect* Instance() { return instance.get().get(); }

  // Kept; nothing invokes it.
  static inline eng::Event<> onPlayerAnimationState;

  std::vector<eng::Ref<eng::GameObject>> raceInsects;  // entry k - 1: the insect of count k
  eng::Ref<eng::Transform> insectSpawnPoint;
  eng::Ref<eng::GameObject> raceSplashPrefeb;
  eng::Ref<eng::GameObject> canvasRacePlayer;
  eng::Ref<eng::Text> canvasRacePlayerText;
  int raceInsectCount = 0;

  // The model the player's racer wears, or null when the list is empty.
  [[nodiscard]] eng::GameObject* PlayerInsect() const;
  // Index into raceInsects of the worn model: the saved count less one, kept inside the list (a
  // count of 0, before the main game was ever played, wears the first insect).
  [[nodiscard]] int PlayerInsectIndex() const;

  void PlayerAnimationState();

  void awake() override;
  void start() override;
};

}  // namespace game
