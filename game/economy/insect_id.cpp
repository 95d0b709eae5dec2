#include "game/economy/insect_id.h"

#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"

namespace game {

void InsectID::SelectInsect() {
  eng::Prefs::setInt(PrefKeys::InsectSelected(insectID), 1);
  eng::Prefs::save();
  gameObject().setActive(false);
}

}  // namespace game
