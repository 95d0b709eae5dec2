/*
 * Turns the output of one file-wide std::mt19937 into ranges and points. Each draw shifts what
 * later calls get, so repeating a run takes the same seed and the same order of calls.
 */
#include "engine/random/random.h"

namespace eng {
namespace {
constexpr uint32_t kDefaultSeed = 12345;
uint32_t g_seed = kDefaultSeed;
std::mt19937 g_gen{kDefaultSeed};
}  // namespace

void Random::seed(uint32_t s) {
  g_seed = s;
  g_gen.seed(s);
}
uint32_t Random::currentSeed() { return g_seed; }
std::mt19937& Random::generator() { return g_gen; }

int Random::range(int lo, int hi) {
  // An empty or reversed range uses up no draw.
  if (hi <= lo) return lo;
  // Own mapping instead of std::uniform_int_distribution, whose output may differ between libraries.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // The high half of the product scales the draw: with span 10, 2147483648 gives 5 and the largest
  // draw gives 9, so hi is never reached.
  uint64_t r = (static_cast<uint64_t>(g_gen()) * span) >> 32;
  return static_cast<int>(lo + static_cast<int64_t>(r));
}

float Random::value() { return static_cast<float>(static_cast<double>(g_gen()) / 4294967295.0); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    // Corners of the cube are redrawn, not pulled in, which keeps the density even.
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}
Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 v = insideUnitSphere();
    if (v.sqrMagnitude() > 1e-4f) return v.normalized();
  }
}
Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (Vec2::dot(v, v) <= 1.0f) return v;
  }
}

}  // namespace eng
