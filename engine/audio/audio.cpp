/*
 * Implements the audio sources and the log of what they started. A source builds an entry, shows
 * it to the output if there is one, then moves it into the log, so the output has to come first.
 * Playback position is derived from unscaled time, so slowing or stopping game time does not hold
 * a sound back.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/log.h"

namespace eng {
namespace {
float unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0
}  // namespace

// ---------------------------------------------------------------- log

void AudioLog::record(AudioLogEntry e) {
  auto& v = *entries_;
  // Drops the oldest half at the limit, so the counts below cover only the entries that remain.
  if (v.size() >= kLimit) v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(kLimit / 2));
  if (v.capacity() == 0) v.reserve(kReserve);
  v.push_back(std::move(e));
}

// An empty source matches every source; the clip name must always be equal.
static bool matches(const AudioLogEntry& e, std::string_view clip, std::string_view source) {
  return e.clip == clip && (source.empty() || e.source == source);
}

int AudioLog::audibleCount(std::string_view clip, std::string_view source) {
  return static_cast<int>(std::count_if(entries_->begin(), entries_->end(), [&](const AudioLogEntry& e) {
    return matches(e, clip, source) && e.audible();
  }));
}

int AudioLog::count(std::string_view clip, std::string_view source) {
  return static_cast<int>(std::count_if(entries_->begin(), entries_->end(),
                                        [&](const AudioLogEntry& e) { return matches(e, clip, source); }));
}

// The pointer is good only until the next record, which may move or erase entries.
const AudioLogEntry* AudioLog::last() { return entries_->empty() ? nullptr : &entries_->back(); }

// ---------------------------------------------------------------- source

void AudioSource::onEnable() {
  if (playOnAwake && clip.valid()) play();
}

// Forgets the pause as well, so enabling the source again does not resume the old sound.
void AudioSource::onDisable() {
  playing_ = false;
  paused_ = false;
}

bool AudioSource::canPlay() const {
  if (isActiveAndEnabled()) return true;
  Debug::logWarning("cannot play a disabled audio source ('" + name() + "')");
  return false;
}

void AudioSource::play() {
  // A missing clip is passed over silently, while a disabled source logs a warning.
  if (!clip.valid() || !canPlay()) return;
  playing_ = true;
  paused_ = false;
  startedAt_ = Time::unscaledTime();
  ++playCount_;
  AudioLogEntry e{name(), clip.name, unit(volume), mute, false, loop};
  if (AudioOutput* out = AudioLog::output()) out->started(*this, e);
  AudioLog::record(std::move(e));
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
}

void AudioSource::pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  pausedAt_ = Time::unscaledTime();
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  // Moves the start by the length of the pause: started at 10, paused at 12 and resumed at 15, it
  // becomes 13, so two seconds still count as played.
  startedAt_ += Time::unscaledTime() - pausedAt_;
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
  if (!c.valid()) {
    Debug::logWarning("playOneShot on '" + name() + "' was given no clip");
    return;
  }
  if (!canPlay()) return;
  ++oneShotCount_;
  // Volume is limited before scaling: 2 scaled by 0.5 gives 0.5, not 1. One-shots leave playing_
  // alone, so isPlaying() does not see them.
  AudioLogEntry e{name(), c.name, unit(unit(volume) * volumeScale), mute, true, false};
  if (AudioOutput* out = AudioLog::output()) out->started(*this, e);
  AudioLog::record(std::move(e));
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_ || !isActiveAndEnabled()) return false;
  // A clip without a positive length has no known end and counts as playing until stopped.
  if (loop || clip.length <= 0) return true;
  // At pitch 2 a four second clip lasts two; zero or negative pitch counts as normal speed.
  float rate = pitch > 0 ? pitch : 1;
  return (Time::unscaledTime() - startedAt_) * rate < clip.length;
}

}  // namespace eng
