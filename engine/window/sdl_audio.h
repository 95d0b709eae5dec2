#pragma once
// The audio service's device: opens SDL audio, makes the mixer the engine's audio output and,
// once per frame, queues enough mixed samples to stay a little ahead of the device. Without a
// sound card it stays closed and the game runs silent (the log still records every sound).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace eng {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open();
  void close();
  [[nodiscard]] bool isOpen() const { return device_ != 0; }
  [[nodiscard]] const std::string& error() const { return error_; }
  // Follows the sources and tops the device's queue up (call once per frame).
  void update();
  [[nodiscard]] Mixer& mixer() { return mixer_; }

 private:
  Mixer mixer_;
  uint32_t device_ = 0;
  std::string error_;
  std::vector<float> mixed_;
  std::vector<int16_t> pcm_;
};

}  // namespace eng
