// The character in the open world: the walk through the portal into it, the catch ring, the
// coins doubled by an advertisement, and the defeat by a bigger insect there.
#include "game/character/character_controller.h"
#include "game/character/character_controller_detail.h"

#include <cstdio>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/ads/mediation_manager.h"
#include "game/character/power_up_events.h"
#include "game/character/upgrade_char_open_world.h"
#include "game/economy/galary_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/insect_id_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/interact/foot_step_genrator.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/ui_manager.h"
#include "game/interact/effect_container.h"
#include "game/interact/fight.h"
#include "game/interact/lawra.h"
#include "game/openworld/insect_controller.h"
#include "game/openworld/look_at_manager.h"
#include "game/openworld/move_toward_player.h"
#include "game/openworld/target_indicator.h"
#include "game/interact/special_item.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/util/function_timer.h"

namespace VANTORIX::CharacterController3 {

using namespace detail;

// --- open world ------------------------------------------------------------------------------

namespace {
// All times are in seconds. Those used by OpenWorldSetUp count from its own start, not from the
// walk or the camera cut before it.
constexpr float kPortalWalk = 3;
constexpr double kPortalWalkSeconds = 2;
constexpr double kPortalGone = 1;
constexpr double kFadeSeconds = 0.3;
constexpr float kSetUpBlend = 2;
constexpr double kCastleSeconds = 1;
constexpr double kLateBlendAt = 8;
constexpr float kLateBlend = 1;
constexpr double kAiShownAt = 3.5;
// Matches the camera move: the castle camera is released after 1 s and the blend away takes 2 s,
// so the castle goes at 3 s, when it should be out of view. The wanderers follow at 3.5 s.
constexpr double kCastleHiddenAt = 3;
constexpr double kHintAt = 3.5;
constexpr float kRoamScale = 1.7f;
constexpr double kRingAt = 2;
constexpr float kCanvasRise = 2;
// The negative sign mirrors the canvas on all three axes; its size is 0.02.
constexpr float kCanvasMirror = -0.02f;
constexpr float kRingBase = 0.7f;
constexpr float kRingPerLevel = 0.016f;
constexpr int kRingLevelCap = 25;
constexpr double kReloadAfterReward = 1;
constexpr int kMainSceneIndex = 1;
constexpr float kNoThanksSpeed = 8;
// One flight time per coin icon. AnimateCash insists on as many icons as there are entries here,
// and the longest flight must stay below kReloadAfterReward for the icons to land before the scene
// is reloaded.
constexpr double kCashFlights[] = {0.15, 0.35, 0.65, 0.75};

eng::CameraBrain* brain() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->getComponent<eng::CameraBrain>() : nullptr;
}
void setBlend(float seconds) {
  if (eng::CameraBrain* b = brain()) b->defaultBlendTime = seconds;
}
// Real-time delayed call: the set-up goes on while the game's time scale is paused.
void later(double seconds, std::function<void()> fn) { eng::tween::delayedCall(seconds, std::move(fn), true); }
// Switches both the object and the component, since a camera enabled on an inactive object would
// still not take part.
void showCamera(const eng::Ref<eng::VirtualCamera>& cam, bool on) {
  if (eng::VirtualCamera* c = cam.get()) {
    c->gameObject().setActive(on);
    c->setEnabled(on);
  }
}
// The catch ring's holder: the first child of the model's second child.
eng::Transform* ringHolder(eng::GameObject* model) {
  if (!model || model->transform().childCount() < 2) return nullptr;
  eng::Transform* second = model->transform().children()[1];
  return second->childCount() > 0 ? second->children()[0] : nullptr;
}
}  // namespace

// Grows linearly with the level and stops at the cap: level 10 gives 0.7 + 10 * 0.016 = 0.86, and
// level 25 or higher gives 1.1.
float CharacterController::DetectionScale(int level) {
  return kRingBase + static_cast<float>(std::min(level, kRingLevelCap)) * kRingPerLevel;
}

void CharacterController::SetUpFreePlay() {
  eng::GameObject* env = freePlayEnv.get();
  if (!env) return;
  eng::GameObject* copy = eng::GameObject::instantiate(*env, env->transform().position(), env->transform().rotation());
  // The copy is attached without keeping its world pose and then reset, so it sits exactly on the
  // spawn point with that point's rotation. Without a spawn point the reset puts it at the world
  // origin.
  if (eng::Transform* at = freePlaySpawnPoint.get()) copy->transform().setParent(at, false);
  copy->transform().setLocalPosition({0, 0, 0});
  copy->transform().setLocalRotation(eng::Quat::identity());
  // The search includes inactive children, so the castle may be switched off in the prefab.
  // OpenWorldSetUp later hides it through cutSceneCasle.
  if (auto* marker = copy->getComponentInChildren<game::FindFreeplay>(true)) {
    cutSceneCasle = &marker->gameObject();
    cutSceneCasle->setActive(true);
  }
}

// First link of a chain: the walk through the portal ends in OpenWorldCameraCut, which after the
// 0.3 s fade calls OpenWorldSetUp. Each link starts the next from a callback, so nothing of the
// area is ready when this method returns.
void CharacterController::OpenWorldScenario() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  if (game::UIManager* ui = hub ? hub->uIManager.get() : nullptr) SetActive(ui->competePanel, false);
  if (game::LevelManager* levels = hub ? hub->levelManager.get() : nullptr)
    if (eng::Transform* stage = levels->currentLevel.levelData.get()) stage->gameObject().setActive(false);
  SetObjectActive(openWorldBackButton, true);
  SetActive(currentInsect, true);
  if (eng::Animator* a = currentInsectAnimator.get()) a->setTrigger("Walk");
  if (VANTORIX::InteractSyetem::Fight* fight = VANTORIX::InteractSyetem::Fight::Instance.get().get()) {
    SetActive(fight->endPointCharacter, false);
    SetActive(fight->RemainendPointCharacter, false);
  }
  if (auto* s = SoundManager::Get()) s->PlayOneShot(s->portalOpenSound, 1);
  if (eng::GameObject* fx = portalParticles.get()) {
    eng::Transform* at = portalParticleSpawnPoint.get();
    // The instance is kept in portal1 because the camera cut hides it and DestroyPortalPartoicle
    // removes it a second later.
    portal1 = at ? eng::GameObject::instantiate(*fx, at->position(), at->rotation())
                 : eng::GameObject::instantiate(*fx, transform().position(), eng::Quat::identity());
  }
  eng::Ref<CharacterController> self(this);
  // The goal is fixed at the start: from z = 10 the walk ends at 13, at a steady 1.5 units per
  // second. The setter reads x and y afresh on each step, so other code may still move the
  // character on those axes.
  const float z = transform().position().z + kPortalWalk;
  eng::tween::toFloat(
      eng::Ref<eng::Object>(this), [self] { return self ? self->transform().position().z : 0.0f; },
      [self](float v) {
        if (!self) return;
        eng::Vec3 p = self->transform().position();
        self->transform().setPosition({p.x, p.y, v});
      },
      z, kPortalWalkSeconds)
      .setEase(eng::Ease::Linear)
      .onComplete([self] {
        if (self) self->OpenWorldCameraCut();
      });
}

void CharacterController::DestroyPortalPartoicle() { eng::destroy(portal1); }

// Does its switching while the fade panel is up. The wanderers and the other characters hidden
// here stay off until OpenWorldSetUp brings them back.
void CharacterController::OpenWorldCameraCut() {
  SetActive(portal1, false);
  invoke("DestroyPortalPartoicle", kPortalGone, [this] { DestroyPortalPartoicle(); });
  if (eng::Component* c = AsComponent(insectController)) c->setEnabled(true);
  SetActive(openWorldFadePanel, true);
  SetActive(openWorldCharacters, false);
  SetActive(offAllAi, false);
  // A blend time of 0 must be set before the castle camera is shown, or the view would glide there
  // instead of cutting. OpenWorldSetUp sets a longer blend for the way out.
  setBlend(0);
  showCamera(casleCamera, true);
  eng::Ref<CharacterController> self(this);
  later(kFadeSeconds, [self] {
    if (!self) return;
    SetActive(self->openWorldFadePanel, false);
    self->OpenWorldSetUp();
  });
}

// Prepares the roaming at once, body, joystick and cameras included, and leaves the visible reveal
// to delayed calls. Each of those checks its handle to the controller, because the scene can be
// left before they run.
void CharacterController::OpenWorldSetUp() {
  eng::Ref<CharacterController> self(this);
  setBlend(kSetUpBlend);
  later(kCastleSeconds, [self] {
    if (self) showCamera(self->casleCamera, false);
  });
  // The 2 s blend is needed only for the move away from the castle, which is over at 3 s; from 8 s
  // on, camera changes take 1 s.
  later(kLateBlendAt, [] { setBlend(kLateBlend); });
  if (eng::Prefs::getInt(game::PrefKeys::OpenWorldJoyStickTutorial) == 0) {
    later(kHintAt, [] {
      game::ReferenceManager* hub = game::ReferenceManager::Instance();
      if (game::UIManager* ui = hub ? hub->uIManager.get() : nullptr) SetActive(ui->homeOpenWorldPanel, true);
    });
    // The flag is saved when the hint is scheduled, not when it appears, so the hint is scheduled
    // only once even if the player leaves before it shows.
    eng::Prefs::setInt(game::PrefKeys::OpenWorldJoyStickTutorial, 1);
  }
  later(kAiShownAt, [self] {
    if (self) SetActive(self->offAllAi, true);
  });
  later(kAiShownAt, [self] {
    if (self) SetActive(self->openWorldCharacters, true);
  });
  later(kCastleHiddenAt, [self] {
    if (self) SetActive(self->cutSceneCasle, false);
  });
  if (game::InsectIdManager* ids = game::InsectIdManager::Instance()) ids->SetNumber();
  SetActive(arrow, true);
  if (currentInsect) eng::tween::scale(currentInsect->transform(), kRoamScale, 0.01);
  if (eng::Animator* rig = cameraAnimator.get()) rig->setEnabled(false);
  SetActive(cameraAnimatorObject, false);
  if (eng::VirtualCamera* cam = virtualCameraOpenWorld.get()) {
    cam->transform().setAsFirstSibling();
    // This engine's cameras rank by priority and enabling, not by sibling order: it is enabled here.
    showCamera(virtualCameraOpenWorld, true);
  }
  SetObjectActive(insectJoystick, true);
  SetActive(openWorldEnv, true);
  SetActive(endPoint, false);
  // The area has none of the stage's ground: the footprints' ray would only miss (and each cast
  // brings every moved collider up to date first).
  std::vector<game::FootStepGenrator*> feet;
  // Inactive children are included, so the models of other levels, which ChangeCharacter may show
  // later, are covered too.
  gameObject().getComponentsInChildren(feet, true);
  for (game::FootStepGenrator* f : feet) f->leaveGround();
  if (eng::Transform* at = openWorldInsectSpawnPos.get()) transform().setPosition(at->position());
  // The stick moves the insect through its velocity and the area's solid obstacles stop it. A
  // fight at the level's end takes the body away; the roaming insect gets a new one (without a
  // body it could neither move nor meet the bodiless wanderers).
  if (!m_Rigidbody) {
    m_Rigidbody = gameObject().addComponent<eng::Rigidbody>();
    m_Rigidbody->freezeRotation = true;
  }
  // Must follow the block above: the mover needs the handle of the body in use now, which may have
  // just been created.
  if (auto* mover = insectController.get()) mover->insectRigidbody = m_Rigidbody;
  // A kinematic body does not move by its velocity, so it is made dynamic. Gravity is off so that
  // it does not fall, and the velocity is cleared so that no earlier motion carries over.
  if (eng::Rigidbody* body = m_Rigidbody.get()) {
    body->isKinematic = false;
    body->useGravity = false;
    body->velocity = eng::Vec3::zero();
  }
  // The ring's holder is active but has no size until PlayerDetectionArea sets it to 1 two seconds
  // later, so the ring stays unseen during the camera move.
  if (eng::Transform* ring = ringHolder(currentInsect.get())) {
    ring->gameObject().setActive(true);
    ring->setLocalScale({0, 0, 0});
  }
  invoke("PlayerDetectionArea", kRingAt, [this] { PlayerDetectionArea(); });
  // One of the two flags BeatenInOpenWorld asks for; until it is set, an empty bar at count 0 has
  // no effect.
  openWorldCheck = true;
  if (eng::GameObject* canvas = canvasPlayer.get()) {
    canvas->setActive(true);
    eng::tween::scale(canvas->transform(), eng::Vec3{kCanvasMirror, kCanvasMirror, kCanvasMirror}, 0.0001);
    for (const InsectsData& d : insects) eng::tween::moveY(canvas->transform(), d.canvusOffset + kCanvasRise, 0.01);
  }
  if (eng::Transform* root = insect.get()) {
    std::vector<game::MoveTowardPlayer*> movers;
    root->gameObject().getComponentsInChildren(movers, true);
    // The wanderers follow the model's transform, not the controller's. Without a model their
    // target is cleared.
    for (game::MoveTowardPlayer* m : movers) m->target = currentInsect ? &currentInsect->transform() : nullptr;
  }
}

// The ring is the first particle effect found under the current model. Its parent goes back to
// full size and the ring itself takes the level's scale, for example 0.78 at level 5; the same
// scale is handed to GetColliders.
void CharacterController::PlayerDetectionArea() {
  eng::GameObject* model = currentInsect.get();
  auto* ring = model ? model->getComponentInChildren<eng::ParticleEffect>(true) : nullptr;
  detectAreaParticleSystem = ring;
  if (!ring) {
    eng::Debug::logWarning("PlayerDetectionArea: the current model has no catch ring");
    return;
  }
  ring->play();
  if (eng::Transform* parent = ring->transform().parent()) parent->setLocalScale({1, 1, 1});
  const float s = DetectionScale(currentLevel);
  ring->transform().setLocalScale({s, s, s});
  if (game::LookAtManager* area = LookAtManager.get()) area->GetColliders(ring->transform().localScale());
}

void CharacterController::DoubleReward() {
  game::MediationManager* ads = game::MediationManager::Instance();
  if (!ads) return;
  eng::Ref<CharacterController> self(this);
  // The coins are granted only from the callback, so without an ad manager nothing is doubled and
  // the scene is not reloaded.
  ads->Showreardedad([self] {
    if (self) self->OpenWorldDoubleReward();
  });
}

// The total is doubled before it is paid, so a collection of 100 adds 200 to the wallet. The
// reload runs on real time, as the coin flights do, so a paused game does not hold it back.
void CharacterController::OpenWorldDoubleReward() {
  AnimateCash();
  totallCollection *= 2;
  if (game::CoinsManager* wallet = game::CoinsManager::Instance()) wallet->AddCoins(totallCollection);
  invokeRealtime("SceneLoad", kReloadAfterReward, [this] { SceneLoad(); });
}

void CharacterController::AnimateCash() {
  // A wrong number of icons cancels only the animation; the caller still pays the coins and
  // reloads.
  if (AnimateCashOnVRewardedVideo.size() != std::size(kCashFlights)) {
    eng::Debug::logError("AnimateCash: the reward animation needs exactly four coin icons");
    return;
  }
  eng::Transform* to = target.get();
  eng::Ref<eng::Transform> home = cashInitialPos;
  for (size_t i = 0; i < std::size(kCashFlights); ++i) {
    eng::GameObject* icon = AnimateCashOnVRewardedVideo[i].get();
    if (!icon || !to) continue;
    icon->setActive(true);
    eng::Ref<eng::GameObject> ref(icon);
    // The icons leave together and land one after another through their different durations. On
    // landing each is hidden first and then put back at the start position, so the jump back is
    // not seen.
    eng::tween::move(icon->transform(), to->position(), kCashFlights[i])
        .setEase(eng::Ease::OutBounce)
        .setIgnoreTimeScale(true)
        .onComplete([ref, home] {
          eng::GameObject* g = ref.get();
          if (!g) return;
          g->setActive(false);
          if (eng::Transform* h = home.get()) g->transform().setPosition(h->position());
        });
  }
}

// Declining the offer still returns control: the joystick comes back and the speed is set to 8
// even when the panel's handle is empty. The refusal is then reported at the offer's position, or
// at the character's own without one.
void CharacterController::RewardedNoClick() {
  UpgradeCharOpenWorld* offer = panelsToDeactivate.get();
  if (offer) SetActive(offer->upgradeCharPanel, false);
  if (auto* mover = insectController.get()) mover->insectMoveSpeed = kNoThanksSpeed;
  SetObjectActive(insectJoystick, true);
  if (offer) SetActive(offer->rewardRange, false);
  PowerUpEvents::Raise(PowerUpKind::OpenWorldUpgrade, PowerUpStep::Refused,
                       offer ? offer->transform().position() : transform().position());
}

void CharacterController::OnClickRestart() { eng::SceneManager::loadScene(kMainSceneIndex); }

void CharacterController::SceneLoad() { eng::SceneManager::loadScene(kMainSceneIndex); }

// Runs at most once per stay: both flags must be set, and both are cleared at the end, so further
// empty bars change nothing.
void CharacterController::BeatenInOpenWorld() {
  if (!checkOpenWorldCompleteState || !openWorldCheck) return;
  SetObjectActive(insectJoystick, false);
  // The mover is disabled along with the joystick, so the insect cannot be steered behind the
  // result screen.
  if (eng::Component* c = AsComponent(insectController)) c->setEnabled(false);
  GameController::changeGameState.invoke(GameState::CompleteOpenWorld);
  if (virtualCamera) virtualCamera->setEnabled(false);
  if (auto* s = SoundManager::Get()) s->PlayOneShot(s->bombHitClip, 1);
  if (currentInsect) eng::tween::localRotate(currentInsect->transform(), {0, 0, 0}, 0.001);
  Play(deathParticle);
  Play(hitOnHigerlevelParticle);
  SetActive(currentInsect, false);
  checkOpenWorldCompleteState = false;
  openWorldCheck = false;
}

}  // namespace VANTORIX::CharacterController3
