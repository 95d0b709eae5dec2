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
  pending_.push_back(PendingReset{eng::Ref<game::PathFollower1>(follower), 0});
}

void RaceBooster::awake() { pending_.reserve(4); }

// As a wait of 1.65 s would: the boost ends in the first frame whose accumulated game time
// reaches it. Boosts end in the order they began.
void RaceBooster::update() {
  if (pending_.empty()) return;
  const float dt = eng::Time::deltaTime();
  size_t done = 0;
  for (PendingReset& p : pending_) {
    p.waited += dt;
    if (p.waited >= kBoostSeconds) ++done;
  }
  for (size_t i = 0; i < done; ++i) RaceResetSpeed(pending_[i].follower);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

void RaceBooster::RaceResetSpeed(const eng::Ref<game::PathFollower1>& follower) {
  // A racer already standing on the podium has no follower left to slow down.
  if (game::PathFollower1* f = follower.get()) f->currentSpeed -= kBoost;
  if (eng::ParticleEffect* fx = BoostEffect()) fx->gameObject().setActive(false);
}

}  // namespace GameAssets::GameSet::GameDevUtils::Managers
