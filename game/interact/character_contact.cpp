/*
 * Links a touching collider to the player's character and turns a world position into a paid coin.
 * Each function looks its object up afresh on every call and keeps no state between calls.
 */
#include "game/interact/character_contact.h"

#include "engine/physics/physics.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"

namespace VANTORIX::InteractSyetem {

VANTORIX::CharacterController3::CharacterController* CharacterOf(eng::Collider& other) {
  using VANTORIX::CharacterController3::CharacterController;
  eng::GameObject& go = other.gameObject();
  if (auto* c = go.getComponent<CharacterController>()) return c;
  return go.getComponentInParent<CharacterController>(true);
}

void PayCoinFrom(eng::Vec3 worldPoint) {
  game::CoinsManager* wallet = game::CoinsManager::Instance();
  if (wallet == nullptr) return;
  // The overlay point is two-dimensional, so the icon's start gets a z of 0 below.
  const eng::Vec2 p = game::CoinsManager::WordPointToCanvasPoint(wallet->mainCam.get(), worldPoint,
                                                                 wallet->canvasRect.get());
  wallet->AddCoins(eng::Vec3{p.x, p.y, 0}, 1);
  wallet->AddCoins(1);
}

}  // namespace VANTORIX::InteractSyetem
