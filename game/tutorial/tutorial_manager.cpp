/*
 * Opens, types out and closes the tutorial prompts and keeps count of them. `InvokTutorial`
 * announces the stop, then `PlayTutorial` records the kind and `Activate` shows the overlay and
 * starts a timer for the box and a tween for the text, whose end brings up the button. `Restart`
 * cancels both before it closes. `canPlay` lets the continue button act, `idOfCurrentTutorial`
 * picks the message, and each close raises it by one and saves it.
 */
#include "game/tutorial/tutorial_manager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/prefs/prefs.h"
#include "game/character/character_controller.h"
#include "game/flow/extended_prefs.h"
#include "game/flow/game_controller.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"
#include "game/util/function_timer.h"

namespace game {
namespace {

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.get()) g->setActive(on);
}

VANTORIX::CharacterController3::CharacterController* character() {
  ReferenceManager* hub = ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}

}  // namespace

int TutorialManager::Id() { return eng::Prefs::getInt(PrefKeys::Id, 0); }
void TutorialManager::Id(int value) { eng::Prefs::setInt(PrefKeys::Id, value); }

int TutorialManager::levelNo() const {
  ReferenceManager* hub = ReferenceManager::Instance();
  const UIManager* ui = hub ? hub->uIManager.get() : nullptr;
  return ui ? ui->levelNo : 0;
}

void TutorialManager::start() {
  idOfCurrentTutorial = Id();
  // The UI holds its editor value here: it sets the level number only when the run begins.
  const int level = levelNo();
  // Level 2 starts at 4 whatever was saved, so its first prompt takes message 3; level 1 starts
  // again at 0.
  if (level == 2) {
    idOfCurrentTutorial = 4;
  } else if (level == 1) {
    idOfCurrentTutorial = 0;
  } else if (Id() == kUpgradeLessonId) {
    // The first home screen after the first level's prompts: the upgrade lesson.
    Pellucor::Prefs::ExtendedPrefs::SetBool(PrefKeys::Tutorial, true);
    if (eng::UIRect* hint = tapToPlay.get()) hint->gameObject().setActive(false);
    // 3 becomes 4, which is the value of OnUpgradeCharacter and also makes `Activate` pick message
    // 3.
    ++idOfCurrentTutorial;
    TutorialState = static_cast<Tutorial>(idOfCurrentTutorial);
    PlayTutorial(Tutorial::OnUpgradeCharacter, true);
  }
  // Read after the branch above, so the panels already show on the very screen that opens the
  // upgrade lesson.
  const bool upgrades = Pellucor::Prefs::ExtendedPrefs::GetBool(PrefKeys::Tutorial, false);
  setActive(speedUpgradePanle, upgrades);
  setActive(characterUpgradePanle, upgrades);
}

void TutorialManager::InvokTutorial(bool fire, Tutorial tutorial, const eng::Ref<eng::Transform>& InsectPos) {
  // A prompt that would not show must not stop the insect either: nothing would let it go on.
  if (fire && (!isPromptKind(tutorial) || levelNo() > 2)) {
    eng::Debug::logWarning("TutorialManager: a prompt of kind " + std::to_string(static_cast<int>(tutorial)) +
                           " in level " + std::to_string(levelNo()) + " shows nothing; play goes on");
    return;
  }
  OnTutorial.invoke(fire);
  PlayTutorial(tutorial, fire);
  // Placed last: for the upgrade kind `PlayTutorial` moves the hand too, and a valid position
  // given here then wins.
  SetScreenPos(InsectPos);
}

void TutorialManager::PlayTutorial(Tutorial tutorial, bool active) {
  canPlay = true;
  if (levelNo() > 2) return;
  TutorialState = tutorial;
  switch (tutorial) {
    case Tutorial::OnSameLevel:
    case Tutorial::OnGreaterLevel:
    case Tutorial::OnFruitEat:
      Activate(active);
      break;
    case Tutorial::OnUpgradeCharacter:
      if (eng::UIRect* pointer = tutorialPviot.get())
        if (eng::UIRect* at = characterUpgradePos.get())
          pointer->transform().setLocalPosition(at->transform().localPosition());
      // `start` gets here without `InvokTutorial`, so this case announces the stop itself; a call
      // that came through `InvokTutorial` tells the listeners twice.
      OnTutorial.invoke(true);
      Activate(active);
      break;
    default:
      break;
  }
}

void TutorialManager::characterAnimator(bool idle, bool walk) const {
  auto* c = character();
  eng::Animator* anim = c ? c->currentInsectAnimator.get() : nullptr;
  if (!anim) return;
  anim->setBool("Idle", idle);
  if (walk) anim->setTrigger("Walk");
}

void TutorialManager::Activate(bool Active) {
  characterAnimator(true, false);
  if (eng::Text* text = messageText.get()) {
    // Cleared first, since typing begins only after a second and the last message would show until
    // then.
    text->text.clear();
    text->gameObject().setActive(Active);
  }
  setActive(wholePanle, Active);
  // Ids 0, 1 and 2 use the message of the same index, and later ones the index below: 3 gives
  // message 2 and 4 gives message 3.
  tempCount = idOfCurrentTutorial > 2 ? idOfCurrentTutorial - 1 : idOfCurrentTutorial;
  // The calls below hold ids, not handles: an id is copied bit for bit, so it fits inside the
  // call's own room and showing a prompt allocates nothing.
  const eng::ObjectId self = id();
  // `Restart` stops this timer by its name, so the two strings must match.
  MergeSystem::FunctionTimer::Create(
      [self] {
        if (TutorialManager* m = eng::Ref<TutorialManager>::fromId(self).get()) setActive(m->textBox, true);
      },
      kTextBoxDelay, "TutorialTextBox");
  eng::Text* text = messageText.get();
  if (!text) return;
  if (tempCount < 0 || tempCount >= static_cast<int>(messages.size())) {
    eng::Debug::logError("TutorialManager: no message for prompt " + std::to_string(idOfCurrentTutorial) +
                         " (message " + std::to_string(tempCount) + " of " + std::to_string(messages.size()) + ")");
    return;
  }
  // Room for the longest message once, so typing a later one allocates nothing.
  size_t longest = 0;
  for (const std::string& m : messages) longest = std::max(longest, m.size());
  if (text->text.capacity() < longest) text->text.reserve(longest);
  const eng::ObjectId target = text->id();
  typing_ = eng::tween::toText(
      eng::Ref<eng::Object>(text),
      [target](const std::string& s) {
        if (eng::Text* t = eng::Ref<eng::Text>::fromId(target).get()) t->text = s;
      },
      std::string_view(messages[static_cast<size_t>(tempCount)]), kTypeSeconds)
      .setDelay(kTypeDelay)
      .onComplete([self] {
        TutorialManager* m = eng::Ref<TutorialManager>::fromId(self).get();
        if (!m) return;
        // The last close shrank it away: it comes back at its full size.
        if (eng::GameObject* b = m->button.get()) {
          b->transform().setLocalScale({1, 1, 1});
          b->setActive(true);
        }
      });
}

void TutorialManager::SetScreenPos(const eng::Ref<eng::Transform>& pos) {
  eng::Transform* at = pos.get();
  eng::UIRect* pointer = tutorialPviot.get();
  eng::Camera* cam = eng::Camera::main();
  if (!at || !pointer || !cam) return;
  const eng::Vec3 v = cam->worldToViewportPoint(at->position());
  const eng::Vec2 size = canvasRect ? canvasRect->rectSize() : eng::Vec2{};
  // Viewport coordinates run from 0 to 1 across the view, and the hand's position is measured from
  // the canvas centre: on a 1000 by 2000 canvas, (0.75, 0.5) becomes (250, 0). Without a canvas
  // the size is zero and the hand lands at (0, 0).
  pointer->transform().setLocalPosition({v.x * size.x - size.x / 2, v.y * size.y - size.y / 2, 0});
  pointer->transform().setLocalRotation(eng::Quat::identity());
}

const std::string& TutorialManager::currentMessage() const {
  // The function returns a reference, so the empty result needs a string that outlives the call.
  static const std::string none;
  if (!canPlay || tempCount < 0 || tempCount >= static_cast<int>(messages.size())) return none;
  return messages[static_cast<size_t>(tempCount)];
}

// The button is switched off only when the half second is over; switching it off at once would
// hide the shrinking.
void TutorialManager::shrinkButton() {
  eng::GameObject* b = button.get();
  if (!b) return;
  const eng::Ref<eng::GameObject> target(b);
  eng::tween::scale(b->transform(), 0.0f, kButtonShrinkSeconds)
      .setEase(eng::Ease::OutBack)
      .onComplete([target] {
        if (eng::GameObject* g = target.get()) g->setActive(false);
      });
}

// The prompt's overlay goes, the insect runs again and the next prompt's counter is saved.
void TutorialManager::closeAndPlayOn() {
  if (eng::Text* text = messageText.get()) text->gameObject().setActive(false);
  setActive(wholePanle, false);
  OnTutorial.invoke(false);
  characterAnimator(false, true);
  // The id grows before it is saved, so closing prompt 2 stores 3, the value that opens the
  // upgrade lesson on the next home screen.
  ++idOfCurrentTutorial;
  GameController::changeGameState.invoke(GameState::Gameplay);
  Id(idOfCurrentTutorial);
}

void TutorialManager::Restart() {
  // A second press finds `canPlay` false and stops here, so one prompt raises the counter once.
  if (!canPlay) return;
  canPlay = false;
  // Closed before it finished opening: nothing of it comes up afterwards.
  MergeSystem::FunctionTimer::StopeTimer("TutorialTextBox");
  typing_.kill();
  setActive(textBox, false);
  closeAndPlayOn();
  shrinkButton();
}

eng::Routine TutorialManager::DelayInReturnOnGamePlay() {
  co_await eng::WaitForSeconds{0.1};
  shrinkButton();
  closeAndPlayOn();
  setActive(button, false);
}

}  // namespace game
