#pragma once
// A line between two scene points, redrawn every frame while `canDraw`: the drawer reads
// `points`. Used for the capture line from the player's insect to its prey.
#include <array>

#include "engine/engine.h"

namespace game {

class LineRendererController : public eng::Behaviour {
 public:
  ENG_COMPONENT(LineRendererController)

  eng::Ref<eng::Transform> startPos;
  eng::Ref<eng::Transform> endPos;
  bool canDraw = false;
  // The line's two ends as last drawn, in world space.
  std::array<eng::Vec3, 2> points{};
  // The material taken from the player's model (its colour, for the drawer).
  eng::Ref<eng::Object> material;

  void lateUpdate() override {
    if (!canDraw) return;
    if (eng::Transform* s = startPos.get()) points[0] = s->position();
    if (eng::Transform* e = endPos.get()) points[1] = e->position();
  }
};

}  // namespace game
