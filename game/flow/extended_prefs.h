#pragma once
// Booleans in the preferences store, kept as the integers 1 and 0. Only an exact 1 reads true.
#include <string_view>

namespace Pellucor::Prefs {

class ExtendedPrefs {
 public:
  ExtendedPrefs() = delete;

  [[nodiscard]] static bool GetBool(std::string_view key);
  [[nodiscard]] static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);
};

}  // namespace Pellucor::Prefs
