/*
 * Turns the insect's contact into a prompt request to the hub's manager, and spends the trigger
 * even when the prompt stays silent.
 */
#include "game/tutorial/tutorial_trigger.h"

#include "engine/physics/physics.h"
#include "game/flow/reference_manager.h"
#include "game/interact/character_contact.h"
#include "game/tutorial/tutorial_manager.h"

namespace game {
namespace {

TutorialManager* manager() {
  ReferenceManager* hub = ReferenceManager::Instance();
  return hub ? hub->tutorialManager.get() : nullptr;
}

}  // namespace

void TutorialBase::PerfomAction() {
  if (TutorialManager* m = manager()) m->InvokTutorial(true, tutorialType, insectPos);
}

void TutorialTrigger::onTriggerEnter(eng::Collider& other) {
  if (!VANTORIX::InteractSyetem::CharacterOf(other)) return;
  if (auto* own = getComponent<eng::Collider>()) own->setEnabled(false);
  const TutorialManager* m = manager();
  // With `promptId` 1, a current id of 1 still opens the prompt, while 2 keeps it closed.
  if (promptId >= 0 && m && m->idOfCurrentTutorial > promptId) return;
  PerfomAction();
}

}  // namespace game
