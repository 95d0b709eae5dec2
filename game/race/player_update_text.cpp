/*
 * Runs the finish as a chain of callbacks. A trigger entry resets the time scale, switches cameras
 * for the player and records the racer once; MoveObjectToNextPosition starts a jump, and its
 * completion calls Landed, which retires the racer and at the third landing schedules the
 * completion request. updateSetCount hands out places at take-off and updateCompleteCount counts
 * landings, so the two differ while racers are in the air.
 */
#include "game/race/player_update_text.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/camera/virtual_camera.h"
#include "engine/tween/tween.h"
#include "game/flow/sound_manager.h"
#include "game/fx/check_text.h"
#include "game/race/ai_update_text.h"
#include "game/race/path_follower.h"
#include "game/race/race_game_controller.h"
#include "game/race/race_player.h"
#include "game/race/race_player_controler.h"
#include "game/race/third_person_user_control.h"

namespace game {

using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

namespace {
template <class T>
void RemoveFromSelfOrAncestors(eng::GameObject& obj) {
  // Searches upward because the component may sit above the object that holds the collider; a
  // missing one is ignored.
  if (T* c = obj.getComponentInParent<T>(true)) eng::destroy(c);
}
}  // namespace

void PlayerUpdateText::onTriggerEnter(eng::Collider& other) {
  if (!IsRacer(other)) return;
  // Runs before the duplicate check, so any racer's entry ends the power pad's speed-up.
  eng::Time::setTimeScale(1);
  if (IsRacePlayer(other))
    if (AIUpdateText* standings = AIUpdateText::Instance()) {
      if (eng::VirtualCamera* cam = standings->playerCamera.get()) cam->gameObject().setActive(false);
      if (eng::VirtualCamera* cam = standings->stageCamera.get()) cam->gameObject().setActive(true);
    }
  eng::GameObject& racer = other.gameObject();
  const eng::Ref<eng::GameObject> key(&racer);
  if (std::find(triggeredObjects.begin(), triggeredObjects.end(), key) != triggeredObjects.end()) return;
  triggeredObjects.push_back(key);
  MoveObjectToNextPosition(racer);
  if (updateCompleteCount == 0) {
    LowerFlag(0);
    eng::Ref<eng::ParticleEffect> fx = raceCompleteParticle;
    invokeRealtime("RaceCompleteParticle", 0.55, [fx] {
      if (eng::ParticleEffect* p = fx.get()) p->play();
    });
  }
}

void PlayerUpdateText::LowerFlag(size_t index) {
  if (index >= endingFlag.size()) return;
  if (eng::Transform* flag = endingFlag[index].get())
    eng::tween::localMoveY(*flag, 0, 0.5).setEase(eng::Ease::OutBounce);
}

void PlayerUpdateText::MoveObjectToNextPosition(eng::GameObject& obj) {
  if (updateSetCount >= static_cast<int>(targetPositions.size())) return;
  eng::Transform* place = targetPositions[updateSetCount].get();
  // Claimed at take-off, so two racers in the air together get different places.
  updateSetCount += 1;
  if (!place) return;
  eng::Ref<PlayerUpdateText> self(this);
  eng::Ref<eng::GameObject> racer(&obj);
  eng::tween::jump(obj.transform(), place->position(), 10, 1, 1.0)
      .setEase(eng::Ease::Linear)
      .onComplete([self, racer] {
        // Both handles are tested again because the jump lasts a second, and either object may be
        // gone by then.
        if (PlayerUpdateText* podium = self.get(); podium && racer) podium->Landed(*racer.get());
      });
}

void PlayerUpdateText::Landed(eng::GameObject& obj) {
  LowerFlag(updateCompleteCount == 1 ? 1 : 2);
  updateCompleteCount += 1;
  if (eng::Animator* anim = obj.getComponentInChildren<eng::Animator>(true)) anim->setTrigger("Idle");
  if (CheckText* label = obj.getComponentInChildren<CheckText>(true)) label->gameObject().setActive(false);
  eng::tween::rotate(obj.transform(), {0, 180, 0}, 0.25);
  // The racer now stands on the podium: nothing moves or steers it any more.
  RemoveFromSelfOrAncestors<ThirdPersonUserControl>(obj);
  RemoveFromSelfOrAncestors<RacePlayerControler>(obj);
  RemoveFromSelfOrAncestors<PathFollower1>(obj);
  RemoveFromSelfOrAncestors<eng::Rigidbody>(obj);
  // An equality test, so a fourth landing, if more places are listed, does not schedule the ending
  // again.
  if (updateCompleteCount != kPlacesToComplete) return;
  invokeRealtime("RaceCompleteSound", 0.25, [] {
    if (Sound* s = Sound::Get()) s->PlayOneShot(s->raceCompleteSound, 1);
  });
  invokeRealtime("RaceComplete", 1.5, [] {
    // Read when the delay ends, so a failure during the 1.5 s also blocks the completion.
    if (RaceGameController::gameStateRace.get() == GameStateRace::FailRace) return;
    RaceGameController::changeGameStateRace.invoke(GameStateRace::CompleteRace);
  });
}

}  // namespace game
