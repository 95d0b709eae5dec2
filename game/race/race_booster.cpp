#include "game/race/race_booster.h"

#include "engine/audio/audio_source.h"
#include "game/flow/haptics.h"
#include "game/flow/sound_manager.h"
#include "game/race/game_manager.h"
#include "game/race/race_player.h"

namespace GameAssets::GameSet::GameDevUtils::Managers {

namespace {
eng::ParticleEffect* BoostEffect() {
  game::GameManager* race = game::GameManager::Instance();
  return race ? race->racePlayerBoostPar.get() : nullptr;
}
}  // namespace

void RaceBooster::onTriggerEnter(eng::Collider& other) {
  game::Haptics::Nope();
  if (!game::IsRacePlayer(other)) return;
  game::PathFollower1* follower = other.gameObject().getComponentInParent<game::PathFollower1>(true);
  if (!follower) return;
  follower->currentSpeed += kBoost;
  if (SoundManager* s = SoundManager::Get())
    if (eng::AudioSource* sfx = s->sFXSoundSource.get()) sfx->playOneShot(s->raceCollectBooster, 1);
  if (eng::ParticleEffect* fx = BoostEffect()) {
    fx->gameObject().setActive(true);
    fx->play();
  }
  startCoroutine(RaceResetSpeed(eng::Ref<game::PathFollower1>(follower)));
}

eng::Routine RaceBooster::RaceResetSpeed(eng::Ref<game::PathFollower1> follower) {
  co_await eng::WaitForSeconds{kBoostSeconds};
  // A racer already standing on the podium has no follower left to slow down.
  if (game::PathFollower1* f = follower.get()) f->currentSpeed -= kBoost;
  if (eng::ParticleEffect* fx = BoostEffect()) fx->gameObject().setActive(false);
}

}  // namespace GameAssets::GameSet::GameDevUtils::Managers
