#pragma once
// A simple clip player: a list of named clips with lengths and a default clip. play() plays the
// default clip, play(name) a named one. A clip plays for its length in game time (scaled by
// speed), or until stopped when it loops; isPlaying() reads that.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace eng {

struct AnimationClipInfo {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
};

class ClipAnimation : public Component {
 public:
  ENG_COMPONENT(ClipAnimation)

  std::string clip;  // the default clip
  std::vector<AnimationClipInfo> clips;
  bool playAutomatically = false;
  float speed = 1;

  void awake() override;
  void onDisable() override { stop(); }

  // False (and a warning) when the clip is not in the list; an empty list accepts any name
  // (played as a one-second clip). False on a disabled component or inactive object.
  bool play();
  bool play(std::string_view name);
  void stop();
  [[nodiscard]] bool isPlaying() const;
  [[nodiscard]] bool isPlaying(std::string_view name) const;
  [[nodiscard]] const std::string& lastPlayed() const { return lastPlayed_; }
  [[nodiscard]] int playCount() const { return playCount_; }

 private:
  const AnimationClipInfo* info(std::string_view name) const;
  std::string lastPlayed_;
  bool playing_ = false;
  double startedAt_ = 0;
  int playCount_ = 0;
};

}  // namespace eng
