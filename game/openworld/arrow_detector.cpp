/*
 * Publishes this arrow only while no live one is published; without a target it keeps its
 * rotation.
 */
#include "game/openworld/arrow_detector.h"

namespace game {

void ArrowDetector::awake() {
  if (!instance.get()) instance = eng::Ref<ArrowDetector>(this);
}

void ArrowDetector::update() {
  if (eng::Transform* t = target.get()) transform().lookAt(*t);
}

}  // namespace game
