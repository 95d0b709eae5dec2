#pragma once
// Picks the race track from the saved race index: the tracks repeat in a cycle once the index
// passes the last one. The shown track's racers are held still until the race starts.
#include <vector>

#include "engine/engine.h"

namespace game {

class RaceLevelsManager final : public eng::Component {
 public:
  ENG_COMPONENT(RaceLevelsManager)

  static inline eng::ClassWide<eng::Ref<RaceLevelsManager>> instance;
  [[nodiscard]] static RaceLevelsManager* Instance() { return instance.get().get(); }

  std::vector<eng::Ref<eng::GameObject>> levels;  // the tracks, in order
  int raceLevelNo = 0;                            // index into `levels` of the track shown

  // The saved race index "_CurrentRaceLevel" (0 when absent); a write is stored at once.
  [[nodiscard]] static int CurrentRaceLevel();
  static void CurrentRaceLevel(int value);

  void ActiveLevel();
  // Loads the race scene again (no overlay).
  void LoadNext();
  // The shown track, or null.
  [[nodiscard]] eng::GameObject* ShownLevel() const;

  void awake() override;
};

}  // namespace game
