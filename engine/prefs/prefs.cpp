#include "engine/prefs/prefs.h"

namespace eng {

PrefsStore& Prefs::store() {
  // Memory only until the engine opens the game's file.
  static PrefsStore instance;
  return instance;
}

}  // namespace eng
