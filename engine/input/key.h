#pragma once
// Keyboard keys. Names are lower case ("a", "space", "left", "1", "escape").
#include <cstdint>
#include <string_view>

namespace eng {

enum class Key : uint8_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Key::None for an unknown name.
[[nodiscard]] Key keyFromName(std::string_view name);
[[nodiscard]] std::string_view keyName(Key k);

}  // namespace eng
