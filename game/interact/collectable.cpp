/*
 * Decides what happens when a body with an effect container touches an edible object. OnEffect
 * branches on the toucher's tag: "Legs" shrink the object away without a level test, while
 * "Player" leads to GroundAction or EndPointAction, which compare the character's
 * currentLevelCount with levelCount. OnEffect must store characterController first, because both
 * actions and the Delay routine read it. Label colours follow a character event instead and need
 * no contact. Work that finishes later looks its objects up again, since they may be gone by then.
 */
#include "game/interact/collectable.h"

#include <string>

#include "engine/anim/animator.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/flag_id_manager.h"
#include "game/economy/insect_id.h"
#include "game/flow/game_controller.h"
#include "game/flow/haptics.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/ui_manager.h"
#include "game/interact/level_event.h"
#include "game/openworld/arrow_detector.h"
#include "game/openworld/look_at_manager.h"
#include "game/openworld/move_toward_player.h"
#include "game/util/two_digits.h"

namespace VANTORIX::InteractSyetem {

using CharacterController = VANTORIX::CharacterController3::CharacterController;
using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

namespace {

// Callbacks that run after this object may have gone use this to reach the character without
// holding a pointer to it. Null when there is no reference manager or its character is gone.
CharacterController* hubCharacter() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}

void restart(const eng::Ref<eng::GameObject>& go, std::string_view tweenId) {
  if (eng::GameObject* g = go.get()) eng::tween::restartById(*g, tweenId);
}

void play(const eng::Ref<eng::ParticleEffect>& fx) {
  if (eng::ParticleEffect* p = fx.get()) p->play();
}

// Takes a pointer to member, so the clip is read only once the sound manager is known to exist.
void playSound(eng::AudioClip Sound::*clip) {
  if (Sound* s = Sound::Get()) s->PlayOneShot(s->*clip, 1);
}

}  // namespace

void Collectable::awake() { CharacterController::onCharacterUpdate.subscribe(this, &Collectable::UpdateTextColor); }

void Collectable::start() {
  if (eng::Text* t = levelNumberText.get()) t->text = game::twoDigits(levelCount);
  // The label keeps the designed number; only the rule changes.
  if (isLizardScene) levelCount = 1;
}

void Collectable::UpdateTextColor(int playerLevel) {
  // An equal level counts as edible, as in GroundAction: with levelCount 5, level 4 shows red and
  // level 5 green.
  const eng::Color c = playerLevel < levelCount ? eng::Color::red() : eng::Color::green();
  if (eng::Text* t = levelText.get()) t->color = c;
  if (eng::Text* t = levelNumberText.get()) t->color = c;
}

void Collectable::OnEffect(eng::Collider& other, IEffectContainer& container) {
  game::Haptics::Nope();
  // Set before any reaction runs and whatever the toucher's tag, so the first contact uses up the
  // latch even if neither branch below applies.
  triggered = true;
  TriggerEffector::OnEffect(other, container);

  eng::GameObject& toucher = ObjectOf(other);
  if (toucher.compareTag("Legs")) CaughtByLegs(other);

  if (toucher.compareTag("Player")) {
    characterController = toucher.getComponent<CharacterController>();
    if (!characterController) return;  // a "Player" without the controller on its own object
    if (collectionType == CollectionType::onEndPoint)
      EndPointAction();
    else
      GroundAction();
  }
}

void Collectable::CaughtByLegs(eng::Collider& other) {
  eng::GameObject& legs = ObjectOf(other);
  // The colliders go first, so the body makes no new contacts while it hangs on the legs and
  // shrinks for a second.
  DestroyOwnColliders();
  transform().setParent(&legs.transform(), true);
  transform().setLocalPosition(eng::Vec3::zero());
  if (auto* tw = legs.getComponentInParent<eng::DesignedTween>(true)) eng::tween::restartById(tw->gameObject(), "L_P");

  // The callback captures the id and not `this`: if the object is destroyed before the tween ends,
  // the lookup gives null and the destroy is skipped.
  const eng::ObjectId self = gameObject().id();
  eng::tween::scale(transform(), 0.0f, 1.0).onComplete([self] {
    if (CharacterController* c = hubCharacter()) play(c->lizardCollection);
    playSound(&Sound::eatInsect);
    if (auto* g = eng::Ref<eng::GameObject>::fromId(self).get()) eng::destroy(g);
  });

  // A caught staircase step pays its coin and pops its markers like an eaten one, but here no
  // level is compared.
  if (collectionType == CollectionType::onEndPoint) {
    FlyOneCoin();
    RestartMarkers("Pop");
    play(Conff);
  }
}

void Collectable::GroundAction() {
  CharacterController* c = characterController.get();
  if (!c) return;
  CharacterController* hub = hubCharacter();
  // Without a reference manager the toucher stands in, so `hub` is non-null from here on.
  if (!hub) hub = c;
  const int lv = static_cast<int>(level);

  if (c->currentLevelCount < levelCount) {
    // In a lizard scene levelCount is 1, so only a count of 0 gets here, and outside the open
    // world it then costs nothing.
    if (!isLizardScene && !c->openWorldCheck) {
      LevelEvents::Raise(LevelEventKind::BumpedBigger, transform().position(), levelCount);
      playSound(&Sound::hitBiggerInsect);
      // A bump takes 0.25 off, the same amount that eating adds below.
      c->CurrentPorgression(lv, -0.25f);
      restart(c->currentInsect, "Hit");
    }
    if (c->openWorldCheck) {
      // Beaten by a stronger wanderer: an empty bar at count 0 ends the open-world play.
      hub->checkOpenWorldCompleteState = true;
      if (game::UIManager* ui = c->uIManager.get())
        if (eng::Image* bar = ui->progressionBar.get()) bar->setFillAmount(0);
      // The count is cleared before the progress call, which passes a change of 0 and so runs with
      // the count already at 0.
      c->currentLevelCount = 0;
      c->CurrentPorgression(lv, 0);
    }
    return;
  }

  if (c->openWorldCheck) {
    playSound(&Sound::eatInsect);
    if (auto* insectId = getComponent<game::InsectID>()) {
      insectId->SelectInsect();
      // The id is kept on the hub character, and that same value selects the flag to disable. An
      // object without an InsectID skips this whole block but is still deactivated below.
      hub->id = insectId->insectID;
      if (game::FlagIdManager* flags = game::FlagIdManager::Instance()) flags->DisableFlag(hub->id);
      if (auto* look = getComponentInParent<game::LookAtManager>(true)) look->ObjectTurnedOff();
      if (game::ArrowDetector* arrow = game::ArrowDetector::Instance()) arrow->gameObject().setActive(false);
    }
    gameObject().setActive(false);
    if (auto* chase = getComponent<game::MoveTowardPlayer>()) chase->setEnabled(false);
  } else {
    if (eng::Animator* a = c->currentInsectAnimator.get()) a->setTrigger("Eat");
    playSound(&Sound::eatInsect);
    play(c->collectionParticle);
    // A delayed call, not a routine: it must outlive this object's deactivation below.
    invokeRealtime("Walk", 0.4, [] {
      // Looked up again after the 0.4 s wait. The lambda captures nothing, so it depends on
      // neither this object nor the toucher.
      if (CharacterController* h = hubCharacter())
        if (eng::Animator* a = h->currentInsectAnimator.get()) a->setTrigger("Walk");
    });
    LevelEvents::Raise(LevelEventKind::FoodEaten, transform().position(), levelCount);
    // Only the bar change is skipped in a lizard scene; the event, sound and tween still happen.
    if (!isLizardScene) c->CurrentPorgression(lv, 0.25f);
    gameObject().setActive(false);
    restart(c->currentInsect, "Pop");
  }
  // Both ways of eating end here. The burst is a separate object, so deactivating this one does
  // not hide it.
  SpawnBurst(1.5);
}

// Handles a staircase step: a high enough count eats it and the run goes on, a lower one completes
// the game, except in a lizard scene, where nothing happens.
void Collectable::EndPointAction() {
  CharacterController* c = characterController.get();
  if (!c) return;

  if (c->currentLevelCount >= levelCount) {
    // The coin and the burst both read this object's position, so they come before the jump starts
    // to move it.
    FlyOneCoin();
    play(c->collectionParticle);
    SpawnBurst(0.5);
    playSound(&Sound::eatInsect);

    // The platform range call with the designed bound pairs; reversed pairs give their first bound.
    const eng::Vec3 to{static_cast<float>(eng::Random::range(3, -3)), static_cast<float>(eng::Random::range(6, 11)),
                       static_cast<float>(eng::Random::range(-2, -5))};
    const eng::ObjectId self = gameObject().id();
    eng::tween::localJump(transform(), to, 4, 1, 0.7).onComplete([self] {
      if (auto* g = eng::Ref<eng::GameObject>::fromId(self).get()) g->setActive(false);
    });

    restart(c->currentInsect, "Pop");
    RestartMarkers("Pop");
    // The confetti gets one second before DestroyConffety removes it. The jump takes 0.7 s, so the
    // step has been inactive for about 0.3 s by then.
    play(Conff);
    // Runs on after the step is deactivated by its jump.
    invoke("DestroyConffety", 1.0, [this] { DestroyConffety(); });
    return;
  }
  if (isLizardScene) return;

  // A bigger step: the run ends here.
  LevelEvents::Raise(LevelEventKind::StaircaseEnd, transform().position(), levelCount);
  RestartMarkers("Pop");
  play(c->hitOnHigerlevelParticle);
  game::GameController::changeGameState.invoke(game::GameState::Complete);
  // Delay hides the insect's model after 0.4 s, which leaves the "Hit" tween started below some
  // time to be seen.
  startCoroutine(Delay());
  restart(c->currentInsect, "Hit");
}

eng::Routine Collectable::Delay() {
  co_await eng::WaitForSeconds{0.4};
  // Resolved after the wait, because the character or its model may have been destroyed meanwhile.
  if (CharacterController* c = characterController.get())
    if (eng::GameObject* model = c->currentInsect.get()) model->setActive(false);
}

eng::Vec2 Collectable::WordPointToCanvasPoint(const eng::Camera* camera, eng::Vec3 worldPoint,
                                              const eng::UIRect* canvasRect) {
  return game::CoinsManager::WordPointToCanvasPoint(camera, worldPoint, canvasRect);
}

// Destroys the whole object that carries the effect, not just the component. With no confetti
// assigned, or once it is gone, the call does nothing.
void Collectable::DestroyConffety() {
  if (eng::ParticleEffect* p = Conff.get()) {
    p->stop();
    eng::destroy(&p->gameObject());
  }
}

// The two AddCoins calls belong together as one payment: the first takes the icon's place on the
// overlay, the second only the amount. Without a wallet both are skipped.
void Collectable::FlyOneCoin() {
  game::CoinsManager* wallet = game::CoinsManager::Instance();
  if (!wallet) return;
  const eng::Vec2 p = WordPointToCanvasPoint(wallet->mainCam.get(), transform().position(), wallet->canvasRect.get());
  wallet->AddCoins(eng::Vec3{p.x, p.y, 0}, 1);
  wallet->AddCoins(1);
}

// The copy takes this object's position but the template's own rotation, and is destroyed after
// `lifetime` seconds however long this object lasts. Without a template there is no burst.
void Collectable::SpawnBurst(double lifetime) {
  eng::GameObject* burst = spider.get();
  if (!burst) return;
  eng::GameObject* copy = eng::GameObject::instantiate(*burst, transform().position(), burst->transform().rotation());
  eng::destroy(copy, lifetime);
}

void Collectable::RestartMarkers(std::string_view tweenId) {
  restart(x1Point, tweenId);
  restart(x2Point, tweenId);
}

}  // namespace VANTORIX::InteractSyetem
