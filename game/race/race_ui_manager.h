#pragma once
// The race panels and the race's spine: the home panel before the start, nothing during the race
// (every racer's path follower is switched on), and after the end an interstitial advertisement
// followed by the complete or the fail panel. A won race stores the next race index at once, so
// a reload shows the next track; a failed one stores nothing.
#include "engine/engine.h"

namespace game {

class RaceUIManager final : public eng::Component {
 public:
  ENG_COMPONENT(RaceUIManager)

  static inline eng::ClassWide<eng::Ref<RaceUIManager>> instance;
  [[nodiscard]] static RaceUIManager* Instance() { return instance.get().get(); }

  eng::Ref<eng::GameObject> homeRacePanel;
  eng::Ref<eng::GameObject> raceCompletePanel;
  eng::Ref<eng::GameObject> raceFailPanel;
  int CurrentRaceLevelNo = 0;  // kept for the editor

  void HomeRace();
  void GameplayRace();
  void OnCompleteRaceLevel();
  void OnFailRace();
  void ActivePanel(bool homeRace, bool failRace, bool completeRace);

  void awake() override;

 private:
  eng::Routine DelayRace();
  eng::Routine OnCompleteRace();
  eng::Routine DelayOnFailRace();
};

}  // namespace game
