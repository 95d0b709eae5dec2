/*
 * A touch by the racer hides the skull, turns its world position into a canvas point for the
 * wallet's coin animation and adds the coin. The haptic and the sound come last and play even when
 * the scene has no wallet.
 */
#include "game/race/race_skull.h"

#include "game/economy/coins_manager.h"
#include "game/flow/haptics.h"
#include "game/flow/sound_manager.h"
#include "game/race/race_player.h"

namespace game {

using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void RaceSkull::onTriggerEnter(eng::Collider& other) {
  if (!IsRacePlayer(other)) return;
  // Hidden at once: a hidden skull has no contacts, so it pays once.
  gameObject().setActive(false);
  if (CoinsManager* wallet = CoinsManager::Instance()) {
    // Hiding the object does not destroy it, so its position can still be read here.
    const eng::Vec2 p =
        CoinsManager::WordPointToCanvasPoint(wallet->mainCam.get(), transform().position(), wallet->canvasRect.get());
    wallet->Animate({p.x, p.y, 0}, 1);
    wallet->AddCoins(1);
  } else {
    eng::Debug::logWarning("RaceSkull: no coin wallet in the race scene; the skull pays nothing.");
  }
  Haptics::Nope();
  if (Sound* s = Sound::Get()) s->PlayOneShot(s->skullcollection, 1);
}

}  // namespace game
