#pragma once
// A movement behaviour: a data asset (a plain object shared by reference) bound to one
// character at a time. Binding subscribes it to the character's first-enable, frame and
// physics-step events; it acts only while CanControl is on. Because an asset is shared, what
// is written at run time lives on the asset until the next binding and preparation reset it.
#include <memory>

#include "engine/engine.h"
#include "game/character/game_dev_behaviour.h"
#include "game/character/lane.h"

namespace VANTORIX::CharacterController3 {

class CharacterBehaviour : public std::enable_shared_from_this<CharacterBehaviour> {
 public:
  CharacterBehaviour() = default;
  CharacterBehaviour(const CharacterBehaviour&) = delete;
  CharacterBehaviour& operator=(const CharacterBehaviour&) = delete;
  virtual ~CharacterBehaviour() = default;

  // The character this behaviour is bound to.
  eng::Ref<GameDevUtils::GameDevBehaviour> behaviour;
  // Bounds of the sideways position; set to the lane by every binding.
  float clampValueMax = kLaneMax;
  float clampValueMin = kLaneMin;
  // The fight target (FightBehaviour), set by the fight encounter.
  eng::Ref<eng::Transform> targetBoss;

  [[nodiscard]] virtual bool CanControl() const { return canControl_; }
  virtual void CanControl(bool on) { canControl_ = on; }

  // Binds to `character`: subscribes Init(), DoUpdate() and DoPhysicsStep() to its events and
  // resets the clamps. The asset must be owned by a shared_ptr (the subscriptions hold it
  // weakly, so a released asset is never called); otherwise the binding is refused.
  virtual bool Init(GameDevUtils::GameDevBehaviour& character);
  // Preparation, on the character's first enable. The base only switches control off.
  virtual void Init();
  virtual void DoUpdate() = 0;
  virtual void DoPhysicsStep() = 0;

 protected:
  // The bound character, or null when unbound or destroyed.
  [[nodiscard]] GameDevUtils::GameDevBehaviour* character() const { return behaviour.get(); }

 private:
  bool canControl_ = false;
};

}  // namespace VANTORIX::CharacterController3
