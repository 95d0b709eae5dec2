#pragma once
// A pointer source polled by its owner once per frame: turns the primary pointer's went-down,
// held and went-up states into three events carrying its screen position (pixels, z = 0).
// Subclasses subscribe their own handlers on construction, so they are neither copied nor moved.
#include "engine/math/vec.h"
#include "engine/event/local_event.h"

namespace game {

class PointerInput {
 public:
  PointerInput() = default;
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;
  virtual ~PointerInput() = default;

  eng::UIEvent<eng::Vec3> OnPointerDown;
  eng::UIEvent<eng::Vec3> OnPointerUpdate;
  eng::UIEvent<eng::Vec3> OnPointerUp;

  // In one call: down (went down this frame), update (held, the down frame included), up (went
  // up this frame). An event without subscribers is skipped.
  virtual void Calculate();
};

}  // namespace game
