/*
 * Maps each saved value to its preference key, reading and writing the store directly with no
 * cached copy. Stage progress is keyed by scene name, so callers normally pass GetSceneName() to
 * the level methods.
 */
#include "game/flow/player_pref_manager.h"

#include <limits>

#include "engine/prefs/prefs.h"

namespace game {

std::string PlayerPrefManager::GetSceneName() { return eng::SceneManager::activeScene().name; }

int PlayerPrefManager::GetLevelNumber(std::string_view sceneName) {
  return eng::Prefs::getIntInRange(PrefKeys::SceneLevel(sceneName), 0, 0, kMaxStageIndex);
}

void PlayerPrefManager::SetLevelNumber(std::string_view sceneName) {
  // Works from the range-limited read, so a stored -7 counts as 0 and becomes 1. At the cap, the
  // sum of 1,000,000,001 still fits an int before it is cut back.
  const int next = GetLevelNumber(sceneName) + 1;
  eng::Prefs::setInt(PrefKeys::SceneLevel(sceneName), next > kMaxStageIndex ? kMaxStageIndex : next);
}

int PlayerPrefManager::Coins() {
  // The lower bound applies on reading; the setter stores its value as given.
  return eng::Prefs::getIntInRange(PrefKeys::Coin, 0, 0, std::numeric_limits<int>::max());
}
void PlayerPrefManager::Coins(int value) { eng::Prefs::setInt(PrefKeys::Coin, value); }

int PlayerPrefManager::MergeInsect() { return eng::Prefs::getInt(PrefKeys::MergeLevel); }
void PlayerPrefManager::MergeInsect(int value) { eng::Prefs::setInt(PrefKeys::MergeLevel, value); }

int PlayerPrefManager::OpenWorldInsectSpawnPosition() { return eng::Prefs::getInt(PrefKeys::OpenWorldInsectSpawnPos); }
void PlayerPrefManager::OpenWorldInsectSpawnPosition(int value) {
  eng::Prefs::setInt(PrefKeys::OpenWorldInsectSpawnPos, value);
}

int PlayerPrefManager::FoodCapacity() { return eng::Prefs::getInt(PrefKeys::FoodCapacity); }
void PlayerPrefManager::FoodCapacity(int value) { eng::Prefs::setInt(PrefKeys::FoodCapacity, value); }

}  // namespace game
