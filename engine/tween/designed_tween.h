#pragma once
// A tween recipe placed on a scene object by a designer, found again by its id ("Pop", "Hit",
// ...). Restarting by id restarts every designed tween with that id on the object; rewinding
// puts the value back where the tween starts and holds it there.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace eng {

class GameObject;

class DesignedTween : public Behaviour {
 public:
  ENG_COMPONENT(DesignedTween)
  enum class Property { Position, LocalPosition, Rotation, LocalRotation, Scale, PunchScale, ShakeRotation };

  std::string id;
  Property property = Property::Scale;
  Vec3 endValue{1, 1, 1};
  bool relative = false;
  double duration = 0.3;
  double delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool ignoreTimeScale = false;
  bool autoPlay = false;

  void start() override;
  void onDestroy() override;
  void play();
  void restart();
  void rewind();
  // Stops where it is; the next play or restart starts it again.
  void pause() { state_.tween.kill(false); }
  [[nodiscard]] bool isPlaying() const { return state_.tween.active(); }
  [[nodiscard]] int timesPlayed() const { return state_.played; }

 private:
  void captureStart();
  void applyStart();
  // What playing left behind. A copy (an instantiated object) starts without it: it must not
  // share the original's tween, nor take the original's start value for its own.
  struct PlayState {
    Tween tween;
    bool captured = false;
    Vec3 startVec{};
    Quat startRot{};
    int played = 0;
    PlayState() = default;
    PlayState(const PlayState&) {}
    PlayState& operator=(const PlayState&) = delete;
  };
  PlayState state_;
};

namespace tween {
// Returns how many designed tweens with that id the object holds.
int restartById(GameObject& go, std::string_view id);
int rewindById(GameObject& go, std::string_view id);
}  // namespace tween

}  // namespace eng
