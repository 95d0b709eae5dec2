#pragma once
// A particle effect: play and stop are recorded; a non-looping effect plays for `duration`
// seconds of game time. Play and stop reach child effects too unless asked otherwise.
#include "engine/core/component.h"

namespace eng {

class ParticleEffect : public Component {
 public:
  ENG_COMPONENT(ParticleEffect)

  float duration = 1;  // seconds
  bool loop = false;
  bool playOnAwake = false;

  void awake() override;
  void onDisable() override { stopSelf(false); }

  void play(bool withChildren = true);
  void stop(bool withChildren = true);
  void clear() {}
  [[nodiscard]] bool isPlaying() const;
  [[nodiscard]] int playCount() const { return playCount_; }
  [[nodiscard]] int stopCount() const { return stopCount_; }

 private:
  void playSelf();
  void stopSelf(bool asked);
  bool playing_ = false;
  double startedAt_ = 0;
  int playCount_ = 0;
  int stopCount_ = 0;
};

}  // namespace eng
