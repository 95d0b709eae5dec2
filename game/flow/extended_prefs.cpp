/*
 * Turns the default into 1 or 0 as well, so a missing key reads as the caller's default, or false
 * without one.
 */
#include "game/flow/extended_prefs.h"

#include "engine/prefs/prefs.h"

namespace Pellucor::Prefs {

bool ExtendedPrefs::GetBool(std::string_view key) { return eng::Prefs::getInt(key, 0) == 1; }

bool ExtendedPrefs::GetBool(std::string_view key, bool defaultValue) {
  return eng::Prefs::getInt(key, defaultValue ? 1 : 0) == 1;
}

void ExtendedPrefs::SetBool(std::string_view key, bool value) { eng::Prefs::setInt(key, value ? 1 : 0); }

}  // namespace Pellucor::Prefs
