/*
 * Keeps a hunted insect in step with its saved catch flag. start gets the index from the parent
 * manager, and SelectInsect sets the flag under it.
 */
#include "game/economy/insect_id.h"

#include "engine/prefs/prefs.h"
#include "game/economy/insect_id_manager.h"
#include "game/flow/pref_keys.h"

namespace game {

bool InsectID::IsCaught(int index) { return eng::Prefs::getInt(PrefKeys::InsectSelected(index), 0) == 1; }

void InsectID::start() {
  auto* manager = getComponentInParent<InsectIdManager>(true);
  insectID = manager ? manager->ReturnID(this) : -1;
  if (IsCaught(insectID)) gameObject().setActive(false);
}

void InsectID::SelectInsect() {
  eng::Prefs::setInt(PrefKeys::InsectSelected(insectID), 1);
  if (!eng::Prefs::save()) eng::Debug::logError("InsectID: the catch of insect " + std::to_string(insectID) +
                                                " could not be written to storage");
  // The flag is set first, so a subscriber that asks IsCaught gets true.
  onSelected.invoke(insectID);
  gameObject().setActive(false);
}

}  // namespace game
