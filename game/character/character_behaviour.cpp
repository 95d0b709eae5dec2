#include "game/character/character_behaviour.h"

namespace VANTORIX::CharacterController3 {

bool CharacterBehaviour::Init(GameDevUtils::GameDevBehaviour& character) {
  std::weak_ptr<CharacterBehaviour> self = weak_from_this();
  if (self.expired()) {
    eng::Debug::logError(
        "CharacterBehaviour: a behaviour asset must be held by a std::shared_ptr before it is bound; "
        "create it with std::make_shared");
    return false;
  }
  behaviour = &character;
  // Each entry acts only while this asset is still bound to the character that raises the
  // event, so a rebound asset is never driven by an earlier character.
  const eng::ObjectId owner = character.id();
  character.SubscribeOnInit([self, owner] {
    if (auto s = self.lock(); s && s->behaviour.id() == owner) s->Init();
  });
  character.SubscribeOnPhysicsStep([self, owner] {
    if (auto s = self.lock(); s && s->behaviour.id() == owner) s->DoPhysicsStep();
  });
  character.SubscribeOnUpdate([self, owner] {
    if (auto s = self.lock(); s && s->behaviour.id() == owner) s->DoUpdate();
  });
  clampValueMax = kLaneMax;
  clampValueMin = kLaneMin;
  return true;
}

void CharacterBehaviour::Init() { CanControl(false); }

}  // namespace VANTORIX::CharacterController3
