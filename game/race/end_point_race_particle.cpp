/*
 * Filters trigger entries through IsRacePlayer, so computer racers set off neither effect; no flag
 * records an entry, so crossing again plays both again.
 */
#include "game/race/end_point_race_particle.h"

#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"
#include "game/race/race_player.h"

namespace game {

void EndPointRaceParticle::onTriggerEnter(eng::Collider& other) {
  if (!IsRacePlayer(other)) return;
  if (eng::ParticleEffect* p = raceEndPointParticel_1.get()) p->play();
  if (eng::ParticleEffect* p = raceEndPointParticel_2.get()) p->play();
}

void RacePositioning::awake() { bottleIndex = eng::Prefs::getInt(PrefKeys::CurrentBottle); }

}  // namespace game
