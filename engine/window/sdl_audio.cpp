/*
 * Feeds SDL's audio queue from the mixer: open() starts the device, update() mixes just what the
 * queue lacks, and close() detaches the mixer and releases the device.
 */
#include "engine/window/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

namespace eng {
namespace {
constexpr size_t kAhead = Mixer::kSampleRate / 10;  // samples kept queued: 100 ms
}

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open() {
  close();
  error_.clear();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, got{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    error_ = std::string("no audio device: ") + SDL_GetError();
    // Balances the init above here, since close() returns early while device_ is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mixed_.resize(kAhead);
  pcm_.resize(kAhead);
  AudioLog::setOutput(&mixer_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::close() {
  // Clears the output only if it is still this mixer, so another one set since stays connected.
  if (AudioLog::output() == &mixer_) AudioLog::setOutput(nullptr);
  mixer_.stopAll();
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::update() {
  mixer_.sync();
  if (device_ == 0) return;
  const size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  if (queued >= kAhead) return;
  // With 60 ms still queued, 40 ms is mixed; n never exceeds kAhead, the size of both buffers.
  const size_t n = kAhead - queued;
  mixer_.mix(mixed_.data(), n);
  for (size_t i = 0; i < n; ++i) pcm_[i] = static_cast<int16_t>(mixed_[i] * 32767.0f);
  SDL_QueueAudio(device_, pcm_.data(), static_cast<Uint32>(n * sizeof(int16_t)));
}

}  // namespace eng
