#include "game/flow/haptics.h"

#include <vector>

#include "engine/haptics/vibration.h"
#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"

namespace game {
namespace {

// The setting is read at every pulse, so a change of the switch applies to the next one.
bool pulsesAllowed() { return eng::Prefs::getInt(PrefKeys::Vibrate) == 1 && eng::Vibration::hasVibrator(); }

}  // namespace

void Haptics::Init() {
  // The simulated and the device service need no set-up beyond asking whether a vibrator exists.
  (void)eng::Vibration::hasVibrator();
}

void Haptics::Pop() {
  if (pulsesAllowed()) eng::Vibration::vibrate(50);
}

void Haptics::Peek() {
  if (pulsesAllowed()) eng::Vibration::vibrate(100);
}

void Haptics::Nope() {
  if (!pulsesAllowed()) return;
  static const std::vector<long> kPattern{0, 50, 50, 50};  // wait, vibrate, pause, vibrate
  eng::Vibration::vibratePattern(kPattern, -1);
}

}  // namespace game
