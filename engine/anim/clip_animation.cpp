/*
 * Tracks which clip was asked for last and when, and works out from game time whether it is still
 * playing. Nothing ticks: a clip ends simply because isPlaying() starts to answer false, while
 * playing_ stays set until stop().
 */
#include "engine/anim/clip_animation.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/log.h"

namespace eng {
namespace {
const AnimationClipInfo kUnlisted{};  // a name played from an empty list
}

void ClipAnimation::awake() {
  if (playAutomatically) play();
}

// Null means the name is refused. The pointer may lead into clips, so it must not outlive a change
// to that list.
const AnimationClipInfo* ClipAnimation::info(std::string_view name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return clips.empty() ? &kUnlisted : nullptr;
}

bool ClipAnimation::play() {
  if (!clip.empty()) return play(clip);
  if (!clips.empty()) return play(clips.front().name);
  Debug::logWarning("ClipAnimation on '" + name() + "' has no default clip to play");
  return false;
}

bool ClipAnimation::play(std::string_view clipName) {
  if (!enabled() || !gameObject().activeInHierarchy()) return false;
  if (!info(clipName)) {
    Debug::logWarning("ClipAnimation on '" + name() + "': the clip '" + std::string(clipName) +
                      "' is not in its clip list");
    return false;
  }
  lastPlayed_.assign(clipName);
  playing_ = true;
  // Playing the same clip again restarts its clock.
  startedAt_ = Time::time();
  ++playCount_;
  return true;
}

void ClipAnimation::stop() { playing_ = false; }

bool ClipAnimation::isPlaying() const {
  if (!playing_ || !enabled() || !gameObject().activeInHierarchy()) return false;
  const AnimationClipInfo* c = info(lastPlayed_);
  if (!c) return false;
  if (c->loop) return true;
  // A negative speed counts as zero. At speed 0.5 a two second clip plays for four seconds, since
  // elapsed time is scaled before the comparison.
  double rate = speed > 0 ? speed : 0;
  if (rate == 0) return true;  // paused at its current frame, still the playing clip
  return (Time::time() - startedAt_) * rate < c->length;
}

bool ClipAnimation::isPlaying(std::string_view clipName) const { return lastPlayed_ == clipName && isPlaying(); }

}  // namespace eng
