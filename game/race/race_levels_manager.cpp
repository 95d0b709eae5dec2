/*
 * Maps the saved race index onto the track list in awake, shows that track and disables its
 * followers; ShownLevel then gives callers the same track. The choice is made once per load, so a
 * changed index takes effect when the scene loads again.
 */
#include "game/race/race_levels_manager.h"

#include <vector>

#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"
#include "game/race/path_follower.h"

namespace game {

int RaceLevelsManager::CurrentRaceLevel() { return eng::Prefs::getInt(PrefKeys::CurrentRaceLevel); }
void RaceLevelsManager::CurrentRaceLevel(int value) { eng::Prefs::setInt(PrefKeys::CurrentRaceLevel, value); }

void RaceLevelsManager::awake() {
  instance = eng::Ref<RaceLevelsManager>(this);
  ActiveLevel();
}

void RaceLevelsManager::ActiveLevel() {
  if (levels.empty()) {
    eng::Debug::logError("RaceLevelsManager: no race tracks are listed in `levels`; add at least one.");
    return;
  }
  // Not zero here, so the modulo is defined. With 3 tracks, index 7 gives 1, and -1 gives (-1 + 3)
  // % 3 = 2.
  const int count = static_cast<int>(levels.size());
  // A damaged save may hold a negative index; it still lands on a track.
  raceLevelNo = ((CurrentRaceLevel() % count) + count) % count;
  eng::GameObject* track = levels[raceLevelNo].get();
  if (!track) return;
  track->setActive(true);
  std::vector<PathFollower1*> followers;
  track->getComponentsInChildren(followers, true);
  for (PathFollower1* f : followers) f->setEnabled(false);
}

eng::GameObject* RaceLevelsManager::ShownLevel() const {
  if (raceLevelNo < 0 || raceLevelNo >= static_cast<int>(levels.size())) return nullptr;
  return levels[raceLevelNo].get();
}

void RaceLevelsManager::LoadNext() { eng::SceneManager::loadScene(eng::SceneManager::activeScene().buildIndex); }

}  // namespace game
