#include "game/fx/timed_hiding.h"

namespace game {

void DisableAfterTime::onEnable() { startCoroutine(HideLater()); }

eng::Routine DisableAfterTime::HideLater() {
  co_await eng::WaitForSeconds{waitTime};
  gameObject().setActive(false);
}

void Deactivate::onEnable() {
  // A delayed call outlives the hiding: one left from the last showing would end this one early.
  cancelInvoke(kCall);
  invoke(kCall, Time, [this] { WaitToDeactivate(); });
}

void Deactivate::WaitToDeactivate() { gameObject().setActive(false); }

}  // namespace game
