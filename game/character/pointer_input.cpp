/*
 * Samples the pointer once per call and reports it in the order down, held, up, so a press is
 * handled before an update in the same call.
 */
#include "game/character/pointer_input.h"

#include "engine/input/input.h"

namespace game {

void PointerInput::Calculate() {
  const eng::Vec2 p2 = eng::Input::pointerPosition();
  const eng::Vec3 p{p2.x, p2.y, 0};
  if (eng::Input::pointerDown() && OnPointerDown.listenerCount() > 0) OnPointerDown.invoke(p);
  if (eng::Input::pointerHeld() && OnPointerUpdate.listenerCount() > 0) OnPointerUpdate.invoke(p);
  if (eng::Input::pointerUp() && OnPointerUp.listenerCount() > 0) OnPointerUp.invoke(p);
}

}  // namespace game
