/*
 * Stores effects by id and emits them on request. The first effect under an id stays; a second is
 * logged and refused.
 */
#include "game/interact/effect_container.h"

#include "engine/log/log.h"

namespace VANTORIX::InteractSyetem {

bool EffectContainer::AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) {
  if (effectors.contains(id)) {
    eng::Debug::logError("EffectContainer: an effect with the id \"" + id + "\" is already added");
    return false;
  }
  effectors.emplace(id, std::move(effect));
  return true;
}

void EffectContainer::EmitEffect(const IEffector& effect) { EmitEffect(effect.Id()); }

void EffectContainer::EmitEffect(const std::string& effectId) {
  auto it = effectors.find(effectId);
  // An unknown id and an entry holding a null effect are both ignored silently.
  if (it == effectors.end() || !it->second) return;
  it->second->Emit();
}

}  // namespace VANTORIX::InteractSyetem
