#pragma once
// Steers along a bezier path by distance: every physics step the character gains
// moveSpeed x 0.01 of path distance (stopping at the path's end) and slides sideways by the
// frame's drag, the accumulated offset clamped to xRange. It follows its own copy of the path,
// made when the behaviour is prepared.
#include <memory>

#include "engine/path/bezier_path.h"
#include "game/character/character_behaviour.h"
#include "game/character/drag_input.h"
#include "game/character/range_by.h"

namespace VANTORIX::CharacterController3 {

class PathMovementBehaviour : public CharacterBehaviour {
 public:
  static constexpr float m_interpolation = 0.01f;  // distance factor per physics step

  eng::Ref<eng::BezierPath> pathCreator;
  float moveSpeed = 2;
  float sensitivity = 1;
  float animationMultiplier = 1;
  VANTORIX::RangeBy xRange;
  eng::Vec3 pathRotationOffset{};  // degrees, applied after the path's own rotation
  eng::Vec3 currentVelocity{};
  std::unique_ptr<DragInput> dragInput;                // made at preparation
  std::unique_ptr<eng::BezierPath> runtimePathCreator;  // made at preparation
  float coveredDistance = 0;
  float xOffset = 0;

  using CharacterBehaviour::Init;
  void Init() override;
  void DoUpdate() override;
  void DoPhysicsStep() override;

 private:
  void Movement();
  void Rotation();
};

}  // namespace VANTORIX::CharacterController3
