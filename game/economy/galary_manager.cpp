#include "game/economy/galary_manager.h"

#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"

namespace GalarySystem {

int32_t GalaryManager::SpecialItemId() { return eng::Prefs::getInt(game::PrefKeys::SpecialItemId, 0); }

void GalaryManager::SpecialItemId(int32_t id) { eng::Prefs::setInt(game::PrefKeys::SpecialItemId, id); }

}  // namespace GalarySystem
