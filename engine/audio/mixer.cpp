/*
 * Turns clip names into synthesised sound and mixes up to kVoices of them into one mono stream. A
 * hash of the name picks the pitches and shape, so a name sounds the same on every run. started()
 * gives a play a slot in voices_, sync() lets looping slots follow their source, and mix()
 * advances the slots and frees finished one-shots. Voices hold raw pointers into the buffers of
 * clips_; each buffer sits behind a unique_ptr, so growth of the map does not move it.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/vec.h"

namespace eng {
namespace {

// FNV-1a. The cast to uint8_t keeps bytes above 127 from being sign-extended where char is signed,
// which would change the hash between platforms.
uint32_t hashName(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

float note(int semitone) { return 220.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f); }

// A one-shot: a tone sliding between two pitches, with a quick attack and a decay.
std::vector<float> tone(uint32_t h, float seconds) {
  const size_t n = static_cast<size_t>(seconds * Mixer::kSampleRate);
  std::vector<float> out(n);
  // Both pitches fall 7 to 30 semitones above 220 Hz, about 330 to 1245 Hz.
  const float f0 = note(static_cast<int>(h % 24) + 7), f1 = note(static_cast<int>((h >> 8) % 24) + 7);
  const bool square = (h >> 16) & 1;
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float f = f0 + (f1 - f0) * t;
    // Phase counts cycles and is accumulated rather than computed from time, so the wave stays
    // continuous while the frequency slides.
    phase += f / Mixer::kSampleRate;
    phase -= std::floor(phase);
    float s = square ? (phase < 0.5f ? 0.6f : -0.6f) : std::sin(phase * 2 * eng::kPi);
    // Ramps up over about 220 samples (5 ms); starting at full level would click.
    const float attack = std::min(1.0f, static_cast<float>(i) / (0.005f * Mixer::kSampleRate));
    out[i] = s * attack * (1 - t) * (1 - t) * 0.5f;
  }
  return out;
}

// A looping tune: eight notes of a minor pentatonic scale picked by the name, soft triangle waves.
std::vector<float> tune(uint32_t h) {
  const int scale[5] = {0, 3, 5, 7, 10};
  const float beat = 0.25f;
  const size_t per = static_cast<size_t>(beat * Mixer::kSampleRate);
  std::vector<float> out(per * 16);
  for (size_t b = 0; b < 16; ++b) {
    // Four bits of the hash per note; b % 8 makes the second eight beats repeat the first. A pick
    // of 7 gives scale[2] = 5 plus one octave, so 17 semitones.
    uint32_t pick = (h >> (b % 8 * 4)) & 0xF;
    const float f = note(scale[pick % 5] + 12 * static_cast<int>(pick / 5 % 2));
    float phase = 0;
    for (size_t i = 0; i < per; ++i) {
      phase += f / Mixer::kSampleRate;
      phase -= std::floor(phase);
      const float tri = 4 * std::fabs(phase - 0.5f) - 1;
      const float t = static_cast<float>(i) / static_cast<float>(per);
      out[b * per + i] = tri * 0.18f * (1 - t * 0.7f);
    }
  }
  return out;
}

}  // namespace

const std::vector<float>& Mixer::clipSamples(const std::string& name, bool loop, float length) {
  const std::string key = (loop ? "loop:" : "shot:") + name;
  auto it = clips_.find(key);
  if (it != clips_.end()) return *it->second;
  const uint32_t h = hashName(name);
  // A one-shot lasts 0.08 to 0.6 seconds: a length of 2 gives 0.6, an unknown length (0) gives
  // 0.25. A tune ignores the length.
  auto samples = std::make_unique<std::vector<float>>(loop ? tune(h) : tone(h, std::clamp(length > 0 ? length : 0.25f, 0.08f, 0.6f)));
  return *clips_.emplace(key, std::move(samples)).first->second;
}

void Mixer::started(const AudioSource& source, const AudioLogEntry& e) {
  // A source's play() replaces what it was playing.
  if (!e.oneShot)
    for (Voice& v : voices_)
      if (v.samples && v.source.get() == &source) v = Voice{};
  // A silent one-shot can be dropped, but a silent loop needs its voice: sync() may raise its
  // volume later.
  if (!e.loop && !e.audible()) return;
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.samples) {
      slot = &v;
      break;
    }
  // Loops are never displaced, so when all 16 voices loop the new sound is dropped.
  if (!slot) {
    // Every voice is busy: the oldest one-shot gives way.
    for (Voice& v : voices_)
      if (!v.loop && (!slot || v.startedAt < slot->startedAt)) slot = &v;
    if (!slot) return;
  }
  *slot = Voice{};
  slot->samples = &clipSamples(e.clip, e.loop, source.clip.name == e.clip ? source.clip.length : 0);
  slot->volume = e.muted ? 0 : e.volume;
  slot->loop = e.loop;
  slot->startedAt = ++counter_;
  // Lets the next play() of this source find and replace the voice. One-shots store no source and
  // so ring on.
  if (!e.oneShot) slot->source = Ref<AudioSource>(const_cast<AudioSource*>(&source));
}

void Mixer::sync() {
  for (Voice& v : voices_) {
    if (!v.samples || !v.loop) continue;
    AudioSource* s = v.source.get();
    if (!s || !s->isPlaying()) {
      v = Voice{};
      continue;
    }
    v.volume = s->mute ? 0 : std::clamp(s->volume, 0.0f, 1.0f);
  }
}

void Mixer::mix(float* out, size_t frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.samples || v.samples->empty()) continue;
    const std::vector<float>& s = *v.samples;
    for (size_t i = 0; i < frames; ++i) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      out[i] += s[v.position++] * v.volume;
    }
    if (!v.loop && v.position >= s.size()) v = Voice{};
  }
  // Clamped only after all voices are summed: three at 0.5 reach 1.5 and become 1.
  for (size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::stopAll() {
  for (Voice& v : voices_) v = Voice{};
}

int Mixer::activeVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.samples ? 1 : 0;
  return n;
}

}  // namespace eng
