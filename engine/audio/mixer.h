#pragma once
// Mixes what the audio sources play into a mono sample stream for a device. Clips are made from
// their names the first time they play (a short tone whose pitch and shape follow the name; a
// looping clip becomes a little tune), so every named clip is heard without sound files. Looping
// voices follow their source every sync(): its volume, mute and whether it still plays. Runs on
// the main thread; a device pulls samples with mix().
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace eng {

class Mixer final : public AudioOutput {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr size_t kVoices = 16;

  void started(const AudioSource& source, const AudioLogEntry& entry) override;
  // Follows the looping voices' sources (call once per frame).
  void sync();
  // Adds `frames` samples of the playing voices into `out` (which it first clears).
  void mix(float* out, size_t frames);
  void stopAll();

  [[nodiscard]] int activeVoices() const;
  // The synthesised samples of a clip (made on first use).
  const std::vector<float>& clipSamples(const std::string& name, bool loop, float length);

 private:
  struct Voice {
    const std::vector<float>* samples = nullptr;
    size_t position = 0;
    float volume = 0;
    bool loop = false;
    Ref<AudioSource> source;  // looping voices: the source that keeps them going
    uint64_t startedAt = 0;
  };
  std::unordered_map<std::string, std::unique_ptr<std::vector<float>>> clips_;
  Voice voices_[kVoices];
  uint64_t counter_ = 0;
};

}  // namespace eng
