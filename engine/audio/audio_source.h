#pragma once
// A sound emitter on a scene object. play() starts the assigned clip (replacing what it was
// playing); playOneShot() layers a clip over it without touching the assigned clip. A muted
// source still plays (and is logged as muted), as a device would keep it running silently.
// A disabled source or one on an inactive object plays nothing.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
 public:
  ENG_COMPONENT(AudioSource)

  AudioClip clip;
  float volume = 1;  // 0..1 (clamped when played)
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;
  float pitch = 1;

  void onEnable() override;  // plays the clip when playOnAwake
  void onDisable() override;

  void play();
  void stop();
  void pause();
  void unPause();
  void playOneShot(const AudioClip& c, float volumeScale = 1);
  // The assigned clip is playing: looping, or started less than its length ago.
  [[nodiscard]] bool isPlaying() const;
  // Playing and heard (not muted, volume above zero).
  [[nodiscard]] bool isAudible() const { return isPlaying() && !mute && volume > 0; }
  [[nodiscard]] int playCount() const { return playCount_; }
  [[nodiscard]] int oneShotCount() const { return oneShotCount_; }

 private:
  bool canPlay() const;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;  // real time
  double pausedAt_ = 0;
  int playCount_ = 0;
  int oneShotCount_ = 0;
};

}  // namespace eng
