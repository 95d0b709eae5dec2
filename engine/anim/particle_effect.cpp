/*
 * Records plays and stops per effect and derives isPlaying() from game time. The public play() and
 * stop() treat this effect first, then others on its object, then those on all descendants,
 * through playSelf() and stopSelf(), which never spread further.
 */
#include "engine/anim/particle_effect.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace eng {

void ParticleEffect::awake() {
  if (playOnAwake) playSelf();
}

void ParticleEffect::playSelf() {
  playing_ = true;
  startedAt_ = Time::time();
  ++playCount_;
}

void ParticleEffect::stopSelf(bool asked) {
  // Disabling passes false, so stopCount_ covers only requested stops, including those made while
  // nothing was playing.
  if (asked) ++stopCount_;
  playing_ = false;
}

namespace {
// Every particle effect below `t` (inactive ones included), without building a list.
template <class F>
void forEachBelow(Transform& t, F fn) {
  for (Transform* c : t.children()) {
    const auto& comps = c->gameObject().components();
    for (size_t i = 0; i < comps.size(); ++i)
      if (auto* p = dynamic_cast<ParticleEffect*>(comps[i].get())) fn(*p);
    // Goes depth first and hands fn on by value, so a callback must not rely on state kept inside
    // itself.
    forEachBelow(*c, fn);
  }
}
}  // namespace

void ParticleEffect::play(bool withChildren) {
  playSelf();
  if (!withChildren) return;
  // Other effects on the same object play too, as they would through a children look-up.
  const auto& own = gameObject().components();
  for (size_t i = 0; i < own.size(); ++i)
    if (auto* p = dynamic_cast<ParticleEffect*>(own[i].get()); p && p != this) p->playSelf();
  forEachBelow(transform(), [](ParticleEffect& p) { p.playSelf(); });
}

void ParticleEffect::stop(bool withChildren) {
  stopSelf(true);
  if (!withChildren) return;
  const auto& own = gameObject().components();
  for (size_t i = 0; i < own.size(); ++i)
    if (auto* p = dynamic_cast<ParticleEffect*>(own[i].get()); p && p != this) p->stopSelf(true);
  forEachBelow(transform(), [](ParticleEffect& p) { p.stopSelf(true); });
}

bool ParticleEffect::isPlaying() const {
  if (!playing_ || !gameObject().activeInHierarchy()) return false;
  // Started at 3 with a duration of 1, it plays at 3.9 and no longer at 4.
  return loop || Time::time() - startedAt_ < duration;
}

}  // namespace eng
