/*
 * Converts between Key values and their text names through one table indexed by the enum value.
 * Lookup by name is a linear scan that ignores case, and both directions fall back to the none
 * entry.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace eng {
namespace {

// The order must match the Key enum exactly, since the position in this table is the key's value.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "none", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "return", "escape", "backspace", "tab", "left", "right", "up", "down",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt"};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Starts at 1 because index 0 is Key::None, which is the result for no match anyway. "Enter" is
// accepted as a second name for Return, whose keyName stays "return".
Key keyFromName(std::string_view name) {
  for (int i = 1; i < kKeyCount; ++i)
    if (sameIgnoringCase(kNames[static_cast<size_t>(i)], name)) return static_cast<Key>(i);
  if (sameIgnoringCase(name, "enter")) return Key::Return;
  return Key::None;
}

std::string_view keyName(Key k) {
  int i = static_cast<int>(k);
  return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : kNames[0];
}

}  // namespace eng
