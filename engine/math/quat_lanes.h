#pragma once
// Eight facing rotations worked out side by side. Each lane runs the very operations of the
// scalar path (Quat::lookRotation, then the parent's inverse composed and normalized, as
// Transform::setRotation does) in the same order, so its bits equal the scalar result; only the
// long chains of square roots and divisions of eight objects overlap.
#include "engine/math/quat.h"

namespace eng {

struct FacingLanes {
  static constexpr int kCount = 8;
  Vec3 dir[kCount];        // from each object to the point it faces
  Quat parentRot[kCount];  // each parented object's parent's world rotation
  unsigned parented = 0;   // bit k: lane k has a parent
};

// Writes each lane's new local rotation to `local`. Returns the lanes it worked out: a clear bit
// k means lane k's direction is degenerate (or nearly along `up`), which only the scalar path
// handles, and local[k] is then left as it was.
unsigned facingRotations(const FacingLanes& in, Vec3 up, Quat local[FacingLanes::kCount]);

}  // namespace eng
