#pragma once
// Tweens: timed changes of one value of one target, advanced once per frame after the delayed
// calls. A tween captures its start value when it starts (after its delay); a relative tween
// ends at start + amount. Time counts from the frame after the tween was created. A tween that
// reaches its end sets the end value, then runs its completion callback in the same update.
// A tween whose target is destroyed ends silently, without its callback.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/quat.h"
#include "engine/tween/ease.h"

namespace eng {

class Transform;

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360 };

class Tween {
 public:
  Tween() = default;
  [[nodiscard]] bool active() const;
  // Ends the tween now; with `complete`, it first jumps to its end value and runs its callback.
  void kill(bool complete = false);

  Tween& setEase(Ease e);
  Tween& setDelay(double seconds);
  Tween& setRelative(bool on = true);
  Tween& setIgnoreTimeScale(bool on = true);
  // -1 loops forever.
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);
  Tween& onComplete(std::function<void()> fn);
  Tween& onUpdate(std::function<void()> fn);
  Tween& setId(std::string id);
  [[nodiscard]] float elapsedPercentage() const;

  uint32_t index = 0;
  uint32_t gen = 0;
};

using Values = std::array<float, 4>;

namespace tween {
// Generic value tweens bound to a target's lifetime (an empty target: no lifetime check).
Tween toValues(Ref<Object> target, int dims, std::function<Values()> get, std::function<void(const Values&)> set,
               Values end, double duration);
Tween toFloat(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float end,
              double duration);
Tween toVec3(Ref<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
             double duration);
// Reveals `text` character by character over the duration.
Tween toText(Ref<Object> target, std::function<void(const std::string&)> set, std::string text, double duration);
// The same, the text copied into the room the tween's slot kept from an earlier text.
Tween toText(Ref<Object> target, std::function<void(const std::string&)> set, std::string_view text, double duration);
inline Tween toText(Ref<Object> target, std::function<void(const std::string&)> set, const char* text,
                    double duration) {
  return toText(target, std::move(set), std::string_view(text), duration);
}

Tween move(Transform& t, Vec3 end, double duration);
Tween localMove(Transform& t, Vec3 end, double duration);
Tween moveY(Transform& t, float end, double duration);
Tween localMoveY(Transform& t, float end, double duration);
Tween rotate(Transform& t, Vec3 endEuler, double duration, RotateMode mode = RotateMode::Fast);
Tween localRotate(Transform& t, Vec3 endEuler, double duration, RotateMode mode = RotateMode::Fast);
Tween rotateQuaternion(Transform& t, Quat end, double duration);
Tween scale(Transform& t, Vec3 end, double duration);
Tween scale(Transform& t, float end, double duration);
// `jumps` parabolic arcs of height `power` from the current position to `end`.
Tween jump(Transform& t, Vec3 end, float power, int jumps, double duration);
Tween localJump(Transform& t, Vec3 end, float power, int jumps, double duration);
// Random rotation offsets of up to `strength` degrees per axis, `vibrato` shakes per second,
// each direction off by up to `randomness` degrees; ends at the original rotation.
Tween shakeRotation(Transform& t, double duration, Vec3 strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween shakePosition(Transform& t, double duration, Vec3 strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
// A callback after `delay` seconds (game time unless ignoreTimeScale).
Tween delayedCall(double delay, std::function<void()> fn, bool ignoreTimeScale = false);

// Ends every tween of a target (no callbacks unless `complete`). Returns how many.
int killAll(ObjectId target, bool complete = false);
int killById(std::string_view id);
[[nodiscard]] int countOf(ObjectId target);
[[nodiscard]] int activeCount();
}  // namespace tween

namespace detail {
void updateTweens(double dt, double unscaledDt, uint64_t frame);
void resetTweens();
}  // namespace detail

}  // namespace eng
