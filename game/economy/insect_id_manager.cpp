/*
 * Numbers the insects by their place in the hierarchy and uses that number to choose where the
 * arrow points. awake fills the class-wide list that ReturnID and SetNumber read, so it has to run
 * before them. Try is a separate path that only shrinks trigger spheres.
 */
#include "game/economy/insect_id_manager.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "game/character/character_controller.h"
#include "game/economy/insect_id.h"
#include "game/flow/reference_manager.h"
#include "game/interact/collectable.h"
#include "game/interact/trigger_check.h"
#include "game/openworld/arrow_detector.h"

namespace game {

namespace {
VANTORIX::CharacterController3::CharacterController* hubCharacter() {
  ReferenceManager* hub = ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}
}  // namespace

void InsectIdManager::awake() {
  if (!instance.get()) instance = eng::Ref<InsectIdManager>(this);
  std::vector<InsectID*> found;
  // The order found here fixes each insect's saved key, so moving insects in the hierarchy hands
  // old catches to other insects.
  gameObject().getComponentsInChildren(found, true);
  auto& ids = insectIds.get();
  ids.clear();
  for (InsectID* i : found) ids.emplace_back(i);
}

int InsectIdManager::ReturnID(const InsectID* insect) {
  id = -1;
  const auto& ids = insectIds.get();
  for (size_t i = 0; i < ids.size(); ++i)
    if (insect && ids[i].get() == insect) id = static_cast<int>(i);
  return id;
}

void InsectIdManager::SetNumber() {
  auto* c = hubCharacter();
  // With HaveTheseNumbers at 2, 4, 7 and level 4, reqNumber becomes 1. A level without an entry
  // keeps the earlier value.
  if (c)
    for (size_t i = 0; i < HaveTheseNumbers.size(); ++i)
      if (HaveTheseNumbers[i] == c->currentLevel) reqNumber = static_cast<int>(i);
  ArrowDetector* arrow = ArrowDetector::Instance();
  if (!arrow) return;
  const auto& ids = insectIds.get();
  // An index past the indexed insects names no insect: the arrow has nothing to point at.
  InsectID* target = reqNumber >= 0 && reqNumber < static_cast<int>(ids.size())
                         ? ids[static_cast<size_t>(reqNumber)].get()
                         : nullptr;
  // The null test comes first, so IsCaught is asked only about an index that names an insect.
  if (!target || InsectID::IsCaught(reqNumber)) {
    arrow->gameObject().setActive(false);
    return;
  }
  arrow->target = &target->transform();
}

void InsectIdManager::Try() { GetSphereColliders(); }

void InsectIdManager::GetSphereColliders() {
  std::vector<TriggerCheck*> checks;
  gameObject().getComponentsInChildren(checks, true);
  aiCollider.assign(checks.begin(), checks.end());
  eng::Debug::log("111");
  auto* c = hubCharacter();
  for (const auto& check : aiCollider) {
    eng::Debug::log("222");
    auto* collectable = gameObject().getComponentInChildren<VANTORIX::InteractSyetem::Collectable>(true);
    if (!c || !collectable || !check || c->currentLevelCount < collectable->levelCount) continue;
    eng::Debug::log("333");
    // The radius stops at 0: 2.5 becomes 1.5, and 0.4 becomes 0. No starting radius is kept, so a
    // further call shrinks it again.
    if (auto* sphere = check->getComponent<eng::SphereCollider>()) sphere->radius = std::max(0.0f, sphere->radius - 1);
  }
  // The world reads a collider's size when told to; the next contact pass uses the new radii.
  eng::Physics::syncTransforms();
}

}  // namespace game
