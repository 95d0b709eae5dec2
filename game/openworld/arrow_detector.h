#pragma once
// The open-world arrow: it turns to face its target every frame.
#include "engine/engine.h"

namespace game {

class ArrowDetector : public eng::Behaviour {
 public:
  ENG_COMPONENT(ArrowDetector)

  // The published arrow: the first live one.
  static inline eng::ClassWide<eng::Ref<ArrowDetector>> instance;
  [[nodiscard]] static ArrowDetector* Instance() { return instance.get().get(); }

  eng::Ref<eng::Transform> target;

  void awake() override;
  void update() override;
};

}  // namespace game
