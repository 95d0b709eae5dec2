/*
 * The trigger hands a callback to the ad manager, and OnPlayerPowerReward applies the effects once
 * that callback runs. The racer is then reached through the standings, because the collider is not
 * kept.
 */
#include "game/race/player_power_race.h"

#include "game/ads/mediation_manager.h"
#include "game/race/ai_update_text.h"
#include "game/race/path_follower.h"
#include "game/race/race_player.h"

namespace game {

void PlayerPowerRace::onTriggerEnter(eng::Collider& other) {
  if (!IsRacePlayer(other)) return;
  MediationManager* ads = MediationManager::Instance();
  if (!ads) return;
  // The reward may come after the race scene is gone; the handle then reads empty.
  eng::Ref<PlayerPowerRace> self(this);
  ads->Showreardedad([self] {
    if (PlayerPowerRace* pad = self.get()) pad->OnPlayerPowerReward();
  });
}

void PlayerPowerRace::OnPlayerPowerReward() {
  // The whole reward sits in this loop, so it needs at least one entry. Values are assigned, not
  // added: three hurdles still give 1.45 and 33.
  for (const RacePlayerHurdle& entry : racePlayerHurdle) {
    eng::Time::setTimeScale(kRewardTimeScale);
    if (AIUpdateText* standings = AIUpdateText::Instance())
      if (eng::Transform* racer = standings->racePlayer.get())
        if (PathFollower1* follower = racer->getComponent<PathFollower1>()) follower->currentSpeed = kRewardSpeed;
    if (eng::GameObject* hurdle = entry.raceHurdle.get())
      if (eng::Collider* c = hurdle->getComponentInChildren<eng::Collider>(true)) c->setEnabled(false);
    if (eng::GameObject* tool = playerPowerTool.get()) tool->setActive(false);
  }
}

}  // namespace game
