#pragma once
// The kinds of tutorial prompt.
#include <cstdint>

namespace game {

enum class Tutorial : int32_t {
  OnSameLevel = 1,
  OnGreaterLevel = 2,
  OnFruitEat = 3,
  OnUpgradeCharacter = 4,
  OnUpgradeSpeed = 5,
  None = 7,
};

// The kinds a prompt can show (the others stop nothing and show nothing).
[[nodiscard]] constexpr bool isPromptKind(Tutorial t) {
  return t == Tutorial::OnSameLevel || t == Tutorial::OnGreaterLevel || t == Tutorial::OnFruitEat ||
         t == Tutorial::OnUpgradeCharacter;
}

}  // namespace game
