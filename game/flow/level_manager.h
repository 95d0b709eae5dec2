#pragma once
// Builds the stage of the main scene. The stage index is saved under the active scene's name,
// so each scene progresses on its own; every Complete adds one to it and the next load of the
// scene plays the next stage. Past the last stage the saved index keeps growing and every load
// picks a random stage from the fourth to the second to last.
//
// A stage's geometry is a resource named `resourcePath` followed by the stage index; its first
// path becomes the path of the stage's mover, and its placer may name where the end point goes.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/flow/level_info.h"

namespace game {

class LevelManager : public eng::Component {
 public:
  ENG_COMPONENT(LevelManager)

  // Stages below this index keep the end point hidden and in place.
  static constexpr int kFirstStageWithEndPoint = 5;
  // Once the list is exhausted, random stages are picked from this index on.
  static constexpr int kFirstRepeatedStage = 3;

  std::string resourcePath;
  std::vector<LevelInfo> levels;  // in play order, index 0 first
  LevelInfo currentLevel;         // copy of the entry being played
  int levelNo = 0;                // the stage being played, 0-based; -1 when none was loaded
  int lvl = 0;                    // forced stage while testing
  bool isTesting = false;
  eng::Ref<eng::GameObject> loadlevel;  // the instantiated geometry
  eng::Ref<eng::Transform> endPoint;

  // Chooses and builds the stage (on creation).
  void ActiveLevel();
  // Adds 1 to the saved stage index of the active scene (on every Complete).
  void OnLevelComplete();

  void awake() override;
  void start() override;

 private:
  // The stage to play for a stored or forced index, or -1 when there is none.
  [[nodiscard]] int chooseStage(int index) const;
};

}  // namespace game
