/*
 * Runs a capture as a chain of stages. OnEffect compares the player's count with the insect's
 * level and either sends the insect leaping at the player or starts the line and the
 * DecreaseFillerOverTime routine. The step that empties the bar calls JumpScenario, whose landing
 * callback removes the line, plays the bones and starts HideAfterLanding. The stages share
 * characterController, stored by OnEffect, and isLineGenrated, which blocks a second capture until
 * OnGamePlay clears it.
 */
#include "game/openworld/player_detection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/nav/nav_agent.h"
#include "engine/tween/tween.h"
#include "game/character/character_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/sound_manager.h"
#include "game/fx/line_renderer_controller.h"
#include "game/interact/collectable.h"
#include "game/openworld/ai_movement.h"
#include "game/openworld/move_toward_player.h"

namespace game {

using VANTORIX::CharacterController3::CharacterController;
using VANTORIX::InteractSyetem::Collectable;
using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

namespace {
constexpr float kStrongerLeapHeight = 2.5f;
constexpr double kStrongerLeapSeconds = 0.5;
constexpr float kCatchLeapHeight = 5;
constexpr double kCatchLeapSeconds = 0.25;
constexpr double kBoneSeconds = 1;
constexpr int kFastestDrainLevel = 20;
}  // namespace

// Level 0 waits 0.1 s, level 10 waits 0.075 s, and level 20 or higher waits 0.05 s, so ten steps
// take about 1 s down to 0.5 s.
double PlayerDetection::DrainWait(int level) { return 0.1 - std::min(level, kFastestDrainLevel) / 400.0; }

void PlayerDetection::awake() {
  GameController::onGameplay.subscribe(this, &PlayerDetection::OnGamePlay);
  initialPosition = transform().position();
}

void PlayerDetection::onEnable() {
  // Only the first enabling hides the bar; later ones leave it as it is.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (eng::GameObject* bg = characterHealthFillerBg.get()) bg->setActive(false);
}

// Pairs with the subscription in awake, so the event does not keep calling a destroyed insect.
void PlayerDetection::onDestroy() { GameController::onGameplay.unsubscribe(this, &PlayerDetection::OnGamePlay); }

void PlayerDetection::OnGamePlay() { isLineGenrated = false; }

void PlayerDetection::onTriggerExit(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  state = StateOfAI::BackToInitial;
  moveTarget = initialPosition;
}

// Both movers have to stop: the chase writes the transform itself and the agent steers it, so
// either would fight the leap that follows.
void PlayerDetection::StopPursuit() {
  if (auto* chase = getComponentInParent<MoveTowardPlayer>(true)) chase->setEnabled(false);
  if (auto* agent = getComponentInParent<eng::NavAgent>(true)) agent->setEnabled(false);
}

void PlayerDetection::OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) {
  TriggerEffector::OnEffect(other, container);
  CharacterController* c = ObjectOf(other).getComponent<CharacterController>();
  characterController = c;
  if (!c || !other.gameObject().compareTag("Player")) return;
  auto* collectable = getComponentInParent<Collectable>(true);
  const int n = c->currentLevelCount;
  // Without a collectable the level counts as 0, so the stronger branch, which uses the
  // collectable, is not entered by a count of 0 or more.
  const int L = collectable ? collectable->levelCount : 0;
  if (n < L) {
    StopPursuit();
    // The touch that follows is the collectable's: it ends the open-world play.
    eng::tween::jump(collectable->transform(), c->transform().position(), kStrongerLeapHeight, 1, kStrongerLeapSeconds)
        .setEase(eng::Ease::OutBack);
    return;
  }
  // An equal level gets this far and is a capture: 3 against 3 is not below. A count of 0 captures
  // nothing.
  if (n <= 0 || isLineGenrated) return;
  StopPursuit();
  if (eng::GameObject* bone = c->squidManBoneParticle.get()) {
    eng::Transform* at = c->squidManBoneParticleSpawnPoint.get();
    squidManBonePar = eng::GameObject::instantiate(*bone, at);
  }
  if (eng::GameObject* bg = characterHealthFillerBg.get()) bg->setActive(true);
  startCoroutine(DecreaseFillerOverTime());
  isLineGenrated = true;
  StartLine(*c);
  if (auto* anim = getComponentInParent<eng::Animator>(true)) anim->setTrigger("Run");
  eng::Transform* parent = transform().parent();
  eng::Transform* root = parent ? parent->parent() : nullptr;
  // LookAtManager steps a walker only while canMove is set, so this lets the insect wander on
  // slowly while its bar drains.
  if (auto* walker = root ? root->gameObject().getComponent<AiMovement>() : nullptr) {
    walker->canMove = true;
    walker->speed = kDrainedWalkSpeed;
  }
  // The timer holds its own reference to this line, so it does not depend on what newLine refers
  // to later.
  eng::Ref<eng::GameObject> line = newLine;
  invokeRealtime("DestroyLine", kLineSeconds, [line] { eng::destroy(line); });
}

void PlayerDetection::StartLine(CharacterController& c) {
  eng::GameObject* prefab = c.lineRendererPrefeb.get();
  if (!prefab) return;
  eng::GameObject* line = eng::GameObject::instantiate(*prefab, c.transform().position(), eng::Quat::identity());
  newLine = line;
  auto* drawer = line->getComponent<LineRendererController>();
  if (!drawer) drawer = line->addComponent<LineRendererController>();
  // The drawer needs a LineRenderer: one already on the line is used before a new one is added.
  if (!drawer->lineRenderer) {
    auto* look = line->getComponent<LineRenderer>();
    drawer->lineRenderer = look ? look : line->addComponent<LineRenderer>();
  }
  rendererController = drawer;
  drawer->startPos = c.lineTarget;
  drawer->endPos = eng::Ref<eng::Transform>(transform());
  // Switched on last, when both ends are set.
  drawer->canDraw = true;
}

eng::Routine PlayerDetection::DecreaseFillerOverTime() {
  for (;;) {
    eng::Image* fill = characterHealthFiller.get();
    if (!fill || fill->fillAmount() <= 0) {
      OnFillerEmpty();
      co_return;
    }
    // Read again for each step, so a level gained during the drain shortens the remaining waits; a
    // missing player counts as level 0.
    CharacterController* c = characterController.get();
    co_await eng::WaitForSeconds(DrainWait(c ? c->currentLevel : 0));
    // Looked up again because the image may have gone during the wait.
    fill = characterHealthFiller.get();
    if (!fill) co_return;
    fill->setFillAmount(fill->fillAmount() - kDrainStep);
    UpdateStatusText();
    // The leap starts first; the loop then comes round without a wait, finds the bar empty, hides
    // it and ends.
    if (fill->fillAmount() <= 0) JumpScenario();
  }
}

void PlayerDetection::UpdateStatusText() {
  eng::Image* fill = characterHealthFiller.get();
  eng::Text* text = characterHealthFillerText.get();
  if (!fill || !text) return;
  // Rounded up after a tenth of a step's slack, so 0.9 - 0.1 reads 80 and not 81.
  const int percent = static_cast<int>(std::ceil(fill->fillAmount() * 100.0f - 1e-3f));
  text->text = std::to_string(std::max(percent, 0)) + "%";
}

void PlayerDetection::OnFillerEmpty() {
  if (eng::GameObject* bg = characterHealthFillerBg.get()) bg->setActive(false);
}

void PlayerDetection::JumpScenario() {
  CharacterController* c = characterController.get();
  eng::Transform* parent = transform().parent();
  eng::Transform* root = parent ? parent->parent() : nullptr;
  if (!c || !root) return;
  // The callbacks run later, when the insect may be gone, so they hold a reference and check it
  // instead of using `this`.
  eng::Ref<PlayerDetection> self(this);
  // The leap aims at the player's position as read now, not at where the player moves during the
  // quarter second.
  eng::tween::jump(*root, c->transform().position(), kCatchLeapHeight, 1, kCatchLeapSeconds).onComplete([self] {
    PlayerDetection* d = self.get();
    if (!d) return;
    eng::destroy(d->newLine);
    if (eng::GameObject* bone = d->squidManBonePar.get())
      if (auto* fx = bone->getComponent<eng::ParticleEffect>()) fx->play();
    if (SoundManager* s = SoundManager::Get()) s->PlayOneShot(s->squidManDieSound, 1);
    // A delayed call, not an invoke: the insect is hidden below and the burst outlives it.
    eng::tween::delayedCall(kBoneSeconds, [self] {
      if (PlayerDetection* p = self.get()) p->DestroyParticleSystem();
    });
    if (LineRendererController* line = d->rendererController.get()) line->canDraw = false;
    d->startCoroutine(d->HideAfterLanding());
  });
}

// Landed on the player: one contact pass lets the player eat it (which records a hunted insect's
// catch and turns its flag); then it is hidden, eaten or not. A routine waiting for the fixed step
// resumes before that step's contacts, hence the second wait.
eng::Routine PlayerDetection::HideAfterLanding() {
  co_await eng::WaitForFixedUpdate{};
  co_await eng::WaitForFixedUpdate{};
  // Hides the object that carries the walker, not just this detection sphere.
  if (auto* walker = getComponentInParent<AiMovement>(true)) walker->gameObject().setActive(false);
}

void PlayerDetection::DestroyParticleSystem() {
  eng::GameObject* bone = squidManBonePar.get();
  if (!bone) return;
  if (auto* fx = bone->getComponent<eng::ParticleEffect>()) fx->stop();
  eng::destroy(bone);
}

eng::Routine PlayerDetection::DelayForRandomWalk() {
  co_await eng::WaitForSeconds(3);
  state = StateOfAI::RandomWalk;
}

}  // namespace game
