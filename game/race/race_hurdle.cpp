/*
 * Turns a hurdle hit into a failed race. onTriggerEnter stops the player's racer, finds the worn
 * model through RaceInsect and passes it to Crash, whose nested tween callbacks lead to Burst;
 * that hides the model and requests FailRace. With no model the request is sent at once, so both
 * branches aim at the same state.
 */
#include "game/race/race_hurdle.h"

#include "engine/tween/tween.h"
#include "game/flow/haptics.h"
#include "game/flow/sound_manager.h"
#include "game/race/path_follower.h"
#include "game/race/race_game_controller.h"
#include "game/race/race_insect.h"
#include "game/race/race_player.h"

namespace game {

using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void RaceHurdle::onTriggerEnter(eng::Collider& other) {
  if (!IsRacePlayer(other)) return;
  // Done first, so this collider sets off no further triggers, such as a second hurdle, while the
  // crash plays.
  other.setEnabled(false);
  if (PathFollower1* follower = other.gameObject().getComponentInParent<PathFollower1>(true)) follower->setEnabled(false);
  RaceInsect* dress = RaceInsect::Instance();
  eng::GameObject* insect = dress ? dress->PlayerInsect() : nullptr;
  if (!insect) {
    // Nothing to show the crash on: the race still fails.
    RaceGameController::changeGameStateRace.invoke(GameStateRace::FailRace);
    return;
  }
  Crash(*insect);
}

// Shake (with the rotation zeroed at the same moment), then turn round, then shrink away; each
// step starts when the one before ends. About 0.95 s in all.
void RaceHurdle::Crash(eng::GameObject& insect) {
  eng::Transform& t = insect.transform();
  eng::Ref<RaceHurdle> self(this);
  eng::Ref<eng::GameObject> target(&insect);
  eng::tween::rotate(t, {0, 0, 0}, 0.0001);
  eng::tween::shakeRotation(t, 0.2, {300, 300, 300}, 10, 90, true)
      .setEase(eng::Ease::Linear)
      .onComplete([self, target] {
        eng::GameObject* go = target.get();
        // The model or the hurdle may be gone when a tween ends, so each step tests both handles.
        // A broken chain stops there, with no burst and no FailRace request.
        if (!go || !self) return;
        eng::tween::rotate(go->transform(), {0, 180, 0}, 0.35).onComplete([self, target] {
          eng::GameObject* go2 = target.get();
          if (!go2 || !self) return;
          eng::tween::scale(go2->transform(), 0.0f, 0.4).onComplete([self, target] {
            eng::GameObject* go3 = target.get();
            if (!go3 || !self) return;
            // Clears the half turn before Burst, which gives the splash the model's rotation.
            eng::tween::localRotate(go3->transform(), {0, 0, 0}, 0.001).onComplete([self, target] {
              if (RaceHurdle* h = self.get(); h && target) h->Burst(*target.get());
            });
          });
        });
      });
}

void RaceHurdle::Burst(eng::GameObject& insect) {
  Haptics::Peek();
  if (Sound* s = Sound::Get()) s->PlayOneShot(s->bombHitClip, 1);
  if (RaceInsect* dress = RaceInsect::Instance())
    if (const eng::GameObject* splash = dress->raceSplashPrefeb.get())
      eng::GameObject::instantiate(*splash, insect.transform().position(), insect.transform().rotation());
  insect.setActive(false);
  RaceGameController::changeGameStateRace.invoke(GameStateRace::FailRace);
}

}  // namespace game
