/*
 * Reacts to a collider tagged Player: counts the entry, shows the listed objects, then calls the
 * listeners.
 */
#include "content/scene_event_zone.h"

#include "engine/physics/physics.h"

namespace content {

void SceneEventZone::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (once && entries_ > 0) return;
  // Counted before the listeners run, so entries() already includes this arrival when they ask.
  ++entries_;
  for (const auto& go : show)
    if (go) go->setActive(true);
  onPlayerEnter.invoke();
}

}  // namespace content
