#pragma once
// A two-point line (a leash, a beam) between two nodes. LineRenderer holds the two points as a
// renderer draws them; LineRendererController, while `canDraw`, puts them on the world positions
// of `startPos` and `endPos` each frame.
#include <array>

#include "engine/engine.h"

namespace game {

class LineRenderer : public eng::Component {
 public:
  ENG_COMPONENT(LineRenderer)
  float width = 0.1f;
  eng::Color colour{1, 1, 1, 1};

  void SetPosition(int index, eng::Vec3 p);
  [[nodiscard]] eng::Vec3 GetPosition(int index) const;
  [[nodiscard]] static constexpr int positionCount() { return 2; }

 private:
  std::array<eng::Vec3, 2> points_{};
};

class LineRendererController : public eng::Behaviour {
 public:
  ENG_COMPONENT(LineRendererController)
  eng::Ref<eng::Transform> startPos, endPos;
  eng::Ref<LineRenderer> lineRenderer;
  bool canDraw = false;

  void update() override;
};

}  // namespace game
