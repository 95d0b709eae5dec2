/*
 * Runs a lesson between two trigger volumes by switching the insect's speed between zero and the
 * lesson's pace. The opening volume sets `iscage`, and `update` reads the finger and places the
 * circle only while that flag is on; the closing volume clears it. Both volumes reach the speed
 * and the panels through the hub, and a reference that is gone just skips its step.
 */
#include "game/tutorial/cage_tutorial.h"

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui_rect.h"
#include "game/character/character_controller.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace game {
namespace {

UIManager* ui() {
  ReferenceManager* hub = ReferenceManager::Instance();
  return hub ? hub->uIManager.get() : nullptr;
}

}  // namespace

int CageTutorial::levelNo() {
  const UIManager* u = ui();
  return u ? u->levelNo : 0;
}

eng::GameObject* CageTutorial::lessonPanel(int level) {
  UIManager* u = ui();
  if (!u) return nullptr;
  if (level == 1) return u->hurdleTutorialPanel.get();
  if (level == 2) return u->boosterTutorialPanel.get();
  return u->cageTutorialPanel.get();
}

eng::UIRect* CageTutorial::lessonCircle(int level) {
  UIManager* u = ui();
  if (!u) return nullptr;
  if (level == 1) return u->hurdleCircle.get();
  if (level == 2) return u->boosterCircle.get();
  return u->cageCircle.get();
}

// The speed goes to both the upgrade manager's value and the running mover, and one of them
// missing does not keep the other from being set.
void CageTutorial::setSpeed(float speed) {
  if (UpgardeManager* up = UpgardeManager::Instance()) up->speed = speed;
  ReferenceManager* hub = ReferenceManager::Instance();
  auto* c = hub ? hub->characterController.get() : nullptr;
  if (eng::PathMover* mover = c ? c->splineMove.get() : nullptr) mover->changeSpeed(speed);
}

void CageTutorial::onTriggerEnter(eng::Collider& other) {
  if (!other.compareTag("Player")) return;
  // The test reads the saved counter: with `untilPrompt` 2, a saved 1 still opens the lesson and a
  // saved 2 leaves the insect running.
  if (untilPrompt >= 0 && TutorialManager::Id() >= untilPrompt) return;
  setSpeed(0);
  if (eng::GameObject* panel = lessonPanel(levelNo())) panel->setActive(true);
  if (eng::GameObject* o = obj.get()) o->setActive(true);
  iscage = true;
}

void CageTutorial::update() {
  if (!iscage) return;
  if (eng::Input::getMouseButtonDown(0)) setSpeed(kLessonSpeed);
  // Release is handled after press, so a tap that begins and ends within one frame leaves the
  // insect standing.
  if (eng::Input::getMouseButtonUp(0)) setSpeed(0);
  eng::UIRect* circle = lessonCircle(levelNo());
  eng::Transform* target = cageTarget.get();
  eng::Camera* cam = eng::Camera::main();
  // Only the circle depends on these; the finger has been handled by now, so the insect moves
  // without them too.
  if (!circle || !target || !cam) return;
  const eng::Vec3 p = cam->worldToScreenPoint(target->position());
  circle->setScreenPosition({p.x, p.y});
}

void CloseCageTutorial::onTriggerEnter(eng::Collider& other) {
  if (!other.compareTag("Player")) return;
  if (eng::GameObject* g = openCageTrigger.get()) {
    // From here the lesson no longer answers the finger: an insect that a finger lifted just
    // now had stopped would stand for good, so it walks on at the lesson's pace.
    if (auto* cage = g->getComponent<CageTutorial>(); cage && cage->iscage) {
      cage->iscage = false;
      CageTutorial::setSpeed(CageTutorial::kLessonSpeed);
    }
    g->setActive(false);
  }
  if (eng::GameObject* g = closeCageTrigger.get()) g->setActive(false);
  if (eng::GameObject* panel = CageTutorial::lessonPanel(CageTutorial::levelNo())) panel->setActive(false);
}

}  // namespace game
