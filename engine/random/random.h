#pragma once
// The one seeded generator of the whole game, so a run can be repeated exactly.
// Integer ranges include the lower and exclude the upper bound; float ranges include both.
#include <cstdint>
#include <random>

#include "engine/math/vec.h"

namespace eng {

class Random {
 public:
  static void seed(uint32_t s);
  static uint32_t currentSeed();
  static int range(int minInclusive, int maxExclusive);
  static float range(float minInclusive, float maxInclusive);
  static float value();  // 0..1 inclusive
  static Vec3 insideUnitSphere();
  static Vec3 onUnitSphere();
  static Vec2 insideUnitCircle();
  static std::mt19937& generator();
};

}  // namespace eng
