#pragma once
// Carried by a body that level objects react to (the player's character). Effectors find it on
// the toucher's object or its nearest ancestor and announce themselves through EmitEffect.
#include <memory>
#include <string>

#include "game/interact/i_effect.h"
#include "game/interact/i_effector.h"

namespace VANTORIX::InteractSyetem {

class IEffectContainer {
 public:
  virtual ~IEffectContainer() = default;
  // Registers `effect` under `id`. An id already present is refused: an error naming the id is
  // logged, the first entry stays and the result is false. An empty effect may be registered.
  virtual bool AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) = 0;
  // Emits the effect registered under the effector's id; an unknown id does nothing.
  virtual void EmitEffect(const IEffector& effect) = 0;
  virtual void EmitEffect(const std::string& effectId) = 0;
};

}  // namespace VANTORIX::InteractSyetem
