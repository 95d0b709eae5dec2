/*
 * On start the flag takes its index from the manager, gathers its renderers and applies the look
 * for the saved caught state.
 */
#include "game/economy/flag_id.h"

#include "engine/tween/designed_tween.h"
#include "game/economy/flag_id_manager.h"
#include "game/economy/insect_id.h"

namespace game {

void FlagID::start() {
  auto* manager = getComponentInParent<FlagIdManager>(true);
  // The manager fills its list in awake, so start can ask. The index must be set before UpdateMat,
  // which looks up the caught state by it.
  insectID = manager ? manager->ReturnID(this) : -1;
  std::vector<MeshRenderer*> found;
  gameObject().getComponentsInChildren(found, true);
  material.assign(found.begin(), found.end());
  UpdateMat();
}

void FlagID::UpdateMat() {
  const bool caught = InsectID::IsCaught(insectID);
  for (const auto& r : material)
    if (MeshRenderer* m = r.get()) m->material = caught ? g_material : r_material;
  if (!caught) return;
  const auto& children = transform().children();
  if (!children.empty())
    if (auto* tween = children.front()->gameObject().getComponent<eng::DesignedTween>()) tween->restart();
}

}  // namespace game
