#include "game/fx/slowmo_toggler.h"

#include "game/flow/game_controller.h"
#include "game/interact/level_event.h"

namespace game {

void SlowmoToggler::awake() {
  GameController::onLevelFail.subscribe(this, &SlowmoToggler::Restore);
  GameController::onLevelComplete.subscribe(this, &SlowmoToggler::Restore);
}

void SlowmoToggler::onDisable() { Restore(); }

void SlowmoToggler::onDestroy() { Restore(); }

void SlowmoToggler::Slowmo(bool slowmo) {
  eng::Time::setTimeScale(slowmo ? kSlow : 1.0f);
  if (slowmo == slowing_) return;
  slowing_ = slowmo;
  VANTORIX::InteractSyetem::LevelEvents::Raise(VANTORIX::InteractSyetem::LevelEventKind::SlowMotion,
                                               transform().position(), slowmo ? 1 : 0);
}

// Only the slow scale this toggler set: a pause (scale 0) or another speed belongs to others.
void SlowmoToggler::Restore() {
  if (!slowing_) return;
  if (eng::Time::timeScale() == kSlow) Slowmo(false);
  slowing_ = false;
}

}  // namespace game
