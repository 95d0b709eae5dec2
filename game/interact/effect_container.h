/*
 * Declares a map from ids to shared effects, so an effect can also be held elsewhere and outlive
 * its entry. Emitting by effector or by id reaches the same entries, and callers can read the map
 * but not change it.
 */
#pragma once
// The dictionary-backed container the character owns and forwards to.
#include <memory>
#include <string>
#include <unordered_map>

#include "game/interact/i_effect_container.h"

namespace VANTORIX::InteractSyetem {

class EffectContainer final : public IEffectContainer {
 public:
  EffectContainer() = default;

  bool AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) override;
  void EmitEffect(const IEffector& effect) override;
  void EmitEffect(const std::string& effectId) override;

  [[nodiscard]] const std::unordered_map<std::string, std::shared_ptr<IEffect>>& entries() const {
    return effectors;
  }

 private:
  std::unordered_map<std::string, std::shared_ptr<IEffect>> effectors;
};

}  // namespace VANTORIX::InteractSyetem
