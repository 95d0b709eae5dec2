#include "game/openworld/look_at_manager.h"

#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"

namespace game {

void LookAtManager::start() {
  HideAllArrows();
  if (eng::Prefs::hasKey(PrefKeys::CurrentHudIndex)) currentHudIndex = eng::Prefs::getInt(PrefKeys::CurrentHudIndex);
  ShowNextArrows();
}

void LookAtManager::ObjectTurnedOff() {
  HideArrow(currentHudIndex);
  ++currentHudIndex;
  eng::Prefs::setInt(PrefKeys::CurrentHudIndex, currentHudIndex);
  ShowNextArrows();
}

void LookAtManager::HideAllArrows() {
  for (int i = 0; i < static_cast<int>(hud.size()); ++i) HideArrow(i);
}

void LookAtManager::ShowNextArrows() { ShowArrow(currentHudIndex); }

void LookAtManager::ShowArrow(int index) {
  if (index < 0 || index >= static_cast<int>(hud.size())) return;
  if (eng::GameObject* g = hud[static_cast<size_t>(index)].get()) g->setActive(true);
}

void LookAtManager::HideArrow(int index) {
  if (index < 0 || index >= static_cast<int>(hud.size())) return;
  if (eng::GameObject* g = hud[static_cast<size_t>(index)].get()) g->setActive(false);
}

}  // namespace game
