/*
 * Plays the flag cut-scene as one immediate step followed by three timers. DisableFlag stops the
 * chase, aims and switches on the cut-scene camera and takes control from the player; the timers
 * then turn the flag, give control back and restart the chase. The character is fetched from the
 * reference hub again when a timer needs it, so one that vanished meanwhile is skipped.
 */
#include "game/economy/flag_id_manager.h"

#include <string>

#include "engine/camera/virtual_camera.h"
#include "game/character/character_controller.h"
#include "game/economy/flag_id.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/openworld/move_toward_player.h"

namespace game {

namespace {

using CharacterController = VANTORIX::CharacterController3::CharacterController;
using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

CharacterController* hubCharacter() {
  ReferenceManager* hub = ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}

// The character's player control, as a plain component: only switched on and off here.
eng::Component* playerControl(const CharacterController& c) {
  // The control is found again by object id and cast to a component, so callers must test the
  // result for null.
  return dynamic_cast<eng::Component*>(eng::Ref<eng::Object>::fromId(c.insectController.id()).get());
}

void setChase(const CharacterController& c, bool on) {
  for (const auto& m : c.moveScript)
    if (MoveTowardPlayer* chase = m.get()) chase->setEnabled(on);
}

void setCutSceneCamera(const CharacterController& c, bool on) {
  eng::VirtualCamera* cam = c.cutSceneCamera.get();
  if (!cam) return;
  cam->gameObject().setActive(on);
  cam->setEnabled(on);
}

}  // namespace

void FlagIdManager::awake() {
  if (!instance.get()) instance = eng::Ref<FlagIdManager>(this);
  std::vector<FlagID*> found;
  gameObject().getComponentsInChildren(found, true);
  ids.assign(found.begin(), found.end());
}

int FlagIdManager::ReturnID(const FlagID* flag) const {
  int index = -1;
  for (size_t i = 0; i < ids.size(); ++i)
    if (flag && ids[i].get() == flag) index = static_cast<int>(i);
  return index;
}

FlagID* FlagIdManager::flagAt(int index) const {
  return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(index)].get() : nullptr;
}

eng::Transform* FlagIdManager::DisFlag(int flag) {
  FlagID* f = flagAt(flag);
  flagTransform = f ? &f->transform() : nullptr;
  return flagTransform.get();
}

void FlagIdManager::DisableFlag(int flag) {
  CharacterController* c = hubCharacter();
  // Without a character nothing is switched off and no timer is set, so there is nothing to
  // restore later.
  if (!c) {
    eng::Debug::logWarning("FlagIdManager: no character in the scene; the flag cut-scene for insect " +
                           std::to_string(flag) + " does not play");
    return;
  }
  // A missing flag is not a reason to stop: the timers below must still run to give control back
  // and restart the chase.
  if (!flagAt(flag))
    eng::Debug::logWarning("FlagIdManager: insect " + std::to_string(flag) +
                           " has no flag under the manager; the cut-scene plays without one");
  setChase(*c, false);
  // The camera gets its target before it is switched on, so it does not start on the previous
  // flag.
  if (eng::VirtualCamera* cam = c->cutSceneCamera.get()) {
    eng::Transform* node = DisFlag(c->id);
    cam->follow = node;
    cam->lookAt = node;
  }
  setCutSceneCamera(*c, true);
  if (eng::Component* control = playerControl(*c)) control->setEnabled(false);

  invokeRealtime("FlagTurns", kFlagTurnSeconds, [this, flag] {
    // UpdateMat reads the saved caught state, so the catch must be saved before this timer fires
    // or the flag keeps its free look. The sound and effect do not depend on the flag being there.
    if (FlagID* f = flagAt(flag)) {
      f->UpdateMat();
      onFlagTurned.invoke(flag);
    }
    if (Sound* s = Sound::Get()) s->PlayOneShot(s->areaWinSound, 1);
    CharacterController* ch = hubCharacter();
    eng::GameObject* effect = ch ? ch->areaWinParticle.get() : nullptr;
    eng::Transform* at = ch ? ch->areaWinParticleSpawnPoint.get() : nullptr;
    if (effect && at) eng::GameObject::instantiate(*effect, at->position(), at->rotation());
  });
  invokeRealtime("ControlBack", kControlBackSeconds, [] {
    CharacterController* ch = hubCharacter();
    if (!ch) return;
    setCutSceneCamera(*ch, false);
    if (eng::Component* control = playerControl(*ch)) control->setEnabled(true);
  });
  // At normal speed the chase resumes one second after control returns (4 against 3). Slowed game
  // time stretches this wait alone.
  invoke("ChaseAgain", kChaseAgainSeconds, [this] { EnableMoveScrpt(); });
}

void FlagIdManager::EnableMoveScrpt() {
  if (CharacterController* c = hubCharacter()) setChase(*c, true);
}

}  // namespace game
