#include "game/economy/upgarde_manager.h"

#include <string>

#include "engine/path/path_mover.h"
#include "engine/prefs/prefs.h"
#include "game/character/character_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"

namespace game {

int UpgardeManager::StartGame() { return eng::Prefs::getInt(PrefKeys::StartGame1, 0); }
void UpgardeManager::StartGame(int value) { eng::Prefs::setInt(PrefKeys::StartGame1, value); }
int UpgardeManager::UpgradeFactorOfCharacter() { return eng::Prefs::getInt(PrefKeys::UpgradeFactorOfCharacternew, 0); }
void UpgardeManager::UpgradeFactorOfCharacter(int value) {
  eng::Prefs::setInt(PrefKeys::UpgradeFactorOfCharacternew, value);
}
int UpgardeManager::UpgardeCount() { return eng::Prefs::getInt(PrefKeys::UpgardeCount, 0); }
void UpgardeManager::UpgardeCount(int value) { eng::Prefs::setInt(PrefKeys::UpgardeCount, value); }
int UpgardeManager::UpgardePrice() { return eng::Prefs::getInt(PrefKeys::UpgardePrice, 0); }
void UpgardeManager::UpgardePrice(int value) { eng::Prefs::setInt(PrefKeys::UpgardePrice, value); }

void UpgardeManager::awake() {
  if (!instace.get()) instace = eng::Ref<UpgardeManager>(this);

  if (StartGame() == 0) {
    StartGame(1);
    UpgradeFactorOfCharacter(2);
  }

  const std::string scene = PlayerPrefManager::GetSceneName();
  auto* character = characterController.get();
  // Before the character has stored its first evolution count, the prices start afresh.
  if (eng::Prefs::getInt(PrefKeys::LevelOfChara(scene), 0) == 0) {
    if (character && character->currentLevelCount <= 5) UpgardeCount(0);
    UpgardePrice(charcterPrice);
  }

  eng::PathMover* mover = character ? character->splineMove.get() : nullptr;
  if (const int saved = eng::Prefs::getInt(PrefKeys::SpeedLevel(scene), 0); saved != 0) {
    speedLevel = saved;
    speed = eng::Prefs::getFloat(PrefKeys::Speed(scene), 0.0f);
  } else {
    speedLevel = 1;
    eng::Prefs::setFloat(PrefKeys::Speed(scene), speed);
    eng::Prefs::setInt(PrefKeys::SpeedLevel(scene), 1);
  }
  if (mover) mover->changeSpeed(speed);
}

}  // namespace game
