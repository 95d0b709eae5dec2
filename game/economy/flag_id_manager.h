#pragma once
// The parent of the open-world area flags, flag i belonging to hunted insect i. It indexes the
// flags once, on creation, in hierarchy order. After a catch it plays the flag cut-scene: the
// cut-scene camera looks at the caught insect's flag while the player cannot steer, the flag
// turns to its caught look with the area-win sound and effect, and the wanderers chase again
// a moment after the player has control back.
#include <vector>

#include "engine/engine.h"

namespace game {

class FlagID;

class FlagIdManager : public eng::Component {
 public:
  ENG_COMPONENT(FlagIdManager)

  // Cut-scene timings (real time, as the camera's move must not slow with the game).
  static constexpr double kFlagTurnSeconds = 1.5;
  static constexpr double kControlBackSeconds = 3;
  // Game time: the wanderers wait for the game, not the clock.
  static constexpr double kChaseAgainSeconds = 4;

  // The published manager: the first live one.
  static inline eng::ClassWide<eng::Ref<FlagIdManager>> instance;
  [[nodiscard]] static FlagIdManager* Instance() { return instance.get().get(); }

  // Raised when the cut-scene has turned a flag to its look, with the flag's index.
  static inline eng::Event<int> onFlagTurned;

  std::vector<eng::Ref<FlagID>> ids;  // in hierarchy order
  eng::Ref<eng::Transform> flagTransform;  // the flag the cut-scene looked at last
  eng::Ref<eng::GameObject> particle;      // kept for the scene data; nothing plays it

  // Index of `flag` among ids (the last match); -1 when it is not there.
  int ReturnID(const FlagID* flag) const;
  // The flag cut-scene after insect `flag` was caught.
  void DisableFlag(int flag);
  // The node of flag `flag` (also kept in flagTransform); empty for an index outside ids.
  eng::Transform* DisFlag(int flag);
  // The wanderers of the character's chase list chase again.
  void EnableMoveScrpt();

  void awake() override;

 private:
  [[nodiscard]] FlagID* flagAt(int index) const;
};

}  // namespace game
