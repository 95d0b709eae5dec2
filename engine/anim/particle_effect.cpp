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
  if (asked) ++stopCount_;
  playing_ = false;
}

void ParticleEffect::play(bool withChildren) {
  playSelf();
  if (!withChildren) return;
  std::vector<ParticleEffect*> all;
  gameObject().getComponentsInChildren(all, true);
  for (ParticleEffect* p : all)
    if (p != this) p->playSelf();
}

void ParticleEffect::stop(bool withChildren) {
  stopSelf(true);
  if (!withChildren) return;
  std::vector<ParticleEffect*> all;
  gameObject().getComponentsInChildren(all, true);
  for (ParticleEffect* p : all)
    if (p != this) p->stopSelf(true);
}

bool ParticleEffect::isPlaying() const {
  if (!playing_ || !gameObject().activeInHierarchy()) return false;
  return loop || Time::time() - startedAt_ < duration;
}

}  // namespace eng
