#pragma once
// The animation parameters the character's models may define. The integer ids are computed from
// the names once, on first use; the engine's animation controller is addressed by name, so the
// names are kept next to them.
#include <cstdint>
#include <string_view>

namespace VANTORIX::CharacterController3 {

class AnimatorIDs {
 public:
  AnimatorIDs() = delete;

  static constexpr std::string_view kValue = "Value";
  static constexpr std::string_view kType = "Type";
  static constexpr std::string_view kSubType = "SubType";
  static constexpr std::string_view kJump = "Jump";
  static constexpr std::string_view kRevive = "Revive";
  static constexpr std::string_view kDoAction = "DoAction";
  static constexpr std::string_view kActionIndex = "ActionIndex";

  // 32-bit FNV-1a of the name: stable across runs and platforms.
  [[nodiscard]] static constexpr int32_t StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
    return static_cast<int32_t>(h);
  }

  struct Ids {
    int32_t value, type, subType, jump, revive, doAction, actionIndex;
  };
  // Computed once, when first asked for.
  [[nodiscard]] static const Ids& ids() {
    static const Ids table{StringToHash(kValue),  StringToHash(kType),     StringToHash(kSubType),
                           StringToHash(kJump),   StringToHash(kRevive),   StringToHash(kDoAction),
                           StringToHash(kActionIndex)};
    return table;
  }
  [[nodiscard]] static int32_t value() { return ids().value; }
  [[nodiscard]] static int32_t type() { return ids().type; }
  [[nodiscard]] static int32_t subType() { return ids().subType; }
  [[nodiscard]] static int32_t jump() { return ids().jump; }
  [[nodiscard]] static int32_t revive() { return ids().revive; }
  [[nodiscard]] static int32_t doAction() { return ids().doAction; }
  [[nodiscard]] static int32_t actionIndex() { return ids().actionIndex; }
};

}  // namespace VANTORIX::CharacterController3
