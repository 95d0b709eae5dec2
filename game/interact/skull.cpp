/*
 * Pays for a skull by one of two paths, chosen in OnEffect by the tag of what touched it. A limb
 * takes the skull along while it shrinks, and the reward waits for the end of that tween; the body
 * gets its reward within the contact itself. The count behind limb payments lives in Prefs rather
 * than in the object, since a caught skull is destroyed and the next one has to carry on from it.
 */
#include "game/interact/skull.h"

#include <string>

#include "engine/anim/particle_effect.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/flow/haptics.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/interact/character_contact.h"
#include "game/interact/contact_helpers.h"
#include "game/interact/level_event.h"

namespace VANTORIX::InteractSyetem {

using CharacterController = VANTORIX::CharacterController3::CharacterController;
using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

namespace {

CharacterController* HubCharacter() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}

void PlaySkullClip() {
  if (auto* s = Sound::Get()) s->PlayOneShot(s->skullcollection, 1);
}

// Limb-caught skulls that make one paid coin.
constexpr int kSkullsPerCoin = 2;

}  // namespace

int Skull::SkullCOunt() { return eng::Prefs::getInt(game::PrefKeys::SkullCOunt, 0); }
void Skull::SkullCOunt(int value) { eng::Prefs::setInt(game::PrefKeys::SkullCOunt, value); }

void Skull::OnEffect(eng::Collider& other, IEffectContainer& container) {
  // Latched before anything else, so a second collider entering during the shrink cannot collect
  // the skull again.
  triggered = true;
  TriggerEffector::OnEffect(other, container);
  eng::GameObject& toucher = ObjectOf(other);
  if (toucher.compareTag("Legs")) {
    CaughtByLimb(other);
  } else if (toucher.compareTag("Player")) {
    TouchedByPlayer(other);
  }
}

void Skull::CaughtByLimb(eng::Collider& limb) {
  // This total rises at the grab, half a second before the coin count is settled.
  if (CharacterController* hubCharacter = HubCharacter()) hubCharacter->totallCollection += 1;
  // The skull's own colliders go first, so it makes no contacts while it rides on the limb.
  DestroyOwnColliders();
  transform().setParent(&limb.transform(), false);
  transform().setLocalPosition(eng::Vec3::zero());
  // The limb's collider stays off until LimbShrinkDone, so it catches nothing else in the
  // meantime.
  limb.setEnabled(false);
  eng::Ref<eng::Collider> limbRef(&limb);
  eng::Ref<Skull> self(this);
  // The skull or the limb may be gone when the tween ends, so the callback holds references and
  // each is tested before use.
  eng::tween::scale(transform(), 0.0f, kShrinkSeconds).onComplete([self, limbRef] {
    if (self) self->LimbShrinkDone(limbRef);
  });
}

void Skull::LimbShrinkDone(eng::Ref<eng::Collider> limb) {
  game::Haptics::Nope();
  PlaySkullClip();
  if (limb) limb->setEnabled(true);
  int count = SkullCOunt() + 1;
  int paid = 0;
  // With a stored 0 the count becomes 1 and nothing is paid here; with a stored 1 it becomes 2,
  // pays one coin and goes back to 0.
  if (count == kSkullsPerCoin) {
    count = 0;
    paid = 1;
    if (auto* wallet = game::CoinsManager::Instance()) wallet->AddCoins(1);
  }
  SkullCOunt(count);
  if (auto* wallet = game::CoinsManager::Instance()) {
    const eng::Vec2 p = game::CoinsManager::WordPointToCanvasPoint(wallet->mainCam.get(), transform().position(),
                                                                   wallet->canvasRect.get());
    wallet->AddCoins(eng::Vec3{p.x, p.y, 0}, 1);
  }
  game::Haptics::Nope();
  PlaySkullClip();
  CharacterController* hubCharacter = HubCharacter();
  if (hubCharacter && hubCharacter->skullPickupParticle) hubCharacter->skullPickupParticle->play();
  LevelEvents::Raise(LevelEventKind::Skull, transform().position(), paid);
  // Destroyed last, because the coin and the event above still read this object's position.
  eng::destroy(&gameObject());
}

void Skull::TouchedByPlayer(eng::Collider& body) {
  CharacterController* c = CharacterOf(body);
  characterController = c;
  if (c == nullptr) return;
  const bool inOpenWorld = c->openWorldCheck;
  // Read before the skull is hidden; both PayCoinFrom and the event use it.
  const eng::Vec3 at = transform().position();
  gameObject().setActive(false);
  if (inOpenWorld) {
    c->totallCollection += 1;
    PayCoinFrom(at);
    game::Haptics::Nope();
    CharacterController* hubCharacter = HubCharacter();
    if (hubCharacter && hubCharacter->totallCollection_Text)
      hubCharacter->totallCollection_Text->text = std::to_string(hubCharacter->totallCollection);
    c->currentsquidManseatValue += 1;
    if (hubCharacter && hubCharacter->eatTotalSquidMans_Text)
      hubCharacter->eatTotalSquidMans_Text->text = std::to_string(hubCharacter->currentsquidManseatValue);
  } else {
    if (c->skullPickupParticle) c->skullPickupParticle->play();
    c->totallCollection += 1;
    PayCoinFrom(at);
    game::Haptics::Nope();
    PlaySkullClip();
  }
  LevelEvents::Raise(LevelEventKind::Skull, at, 1);
}

}  // namespace VANTORIX::InteractSyetem
