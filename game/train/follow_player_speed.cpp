/*
 * Enables two spline movers once; switching itself off keeps later steps from re-enabling a mover
 * that something else has disabled.
 */
#include "game/train/follow_player_speed.h"

#include "engine/path/path_mover.h"

namespace game {

void FollowPlayerSpeed::fixedUpdate() {
  if (auto* own = getComponent<eng::PathMover>()) own->setEnabled(true);
  if (auto* p = player.get())
    if (auto* mover = p->getComponent<eng::PathMover>()) mover->setEnabled(true);
  setEnabled(false);
}

}  // namespace game
