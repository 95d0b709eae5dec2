// The window's mixer: what the sources play is heard at their volumes, mutes are silent, and
// looping music follows its source.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/engine.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

class MixerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioLog::setOutput(&mixer);
  }
  void TearDown() override {
    AudioLog::setOutput(nullptr);
    EngineTest::TearDown();
  }
  static AudioSource* source(const char* name, AudioClip clip = {}, bool loop = false) {
    auto* s = GameObject::create(name)->addComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }
  // The loudest sample of the next `n` mixed samples.
  float peak(size_t n = 2048) {
    buffer.assign(n, 0);
    mixer.mix(buffer.data(), n);
    float p = 0;
    for (float v : buffer) p = std::max(p, std::fabs(v));
    return p;
  }
  Mixer mixer;
  std::vector<float> buffer;
};

TEST_F(MixerTest, OneShotsSoundAtTheirVolumeAndMutedSourcesStaySilent) {
  AudioSource* sfx = source("Effects");
  sfx->playOneShot({"Button", 0.2f}, 1.0f);
  const float loud = peak();
  EXPECT_GT(loud, 0.05f);
  mixer.stopAll();
  sfx->playOneShot({"Button", 0.2f}, 0.25f);
  EXPECT_NEAR(peak(), loud * 0.25f, loud * 0.05f);
  mixer.stopAll();
  sfx->mute = true;
  sfx->playOneShot({"Button", 0.2f});
  EXPECT_EQ(peak(), 0.0f);
  EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, AOneShotEndsAndDifferentNamesSoundDifferent) {
  AudioSource* sfx = source("Effects");
  sfx->playOneShot({"Coin", 0.1f});
  peak(static_cast<size_t>(Mixer::kSampleRate));  // a second: far past the clip
  EXPECT_EQ(mixer.activeVoices(), 0);
  EXPECT_EQ(peak(), 0.0f);
  EXPECT_NE(mixer.clipSamples("Coin", false, 0.1f), mixer.clipSamples("Upgrade", false, 0.1f));
  EXPECT_EQ(&mixer.clipSamples("Coin", false, 0.1f), &mixer.clipSamples("Coin", false, 0.1f));  // made once
}

TEST_F(MixerTest, LoopingMusicFollowsItsSourceVolumeMuteAndStop) {
  AudioSource* music = source("Music", {"Theme", 30}, true);
  music->volume = 0.5f;
  music->play();
  mixer.sync();
  const float half = peak(8192);
  EXPECT_GT(half, 0.01f);
  music->volume = 1;
  mixer.sync();
  EXPECT_NEAR(peak(8192), half * 2, half * 0.3f);
  music->mute = true;
  mixer.sync();
  EXPECT_EQ(peak(), 0.0f);
  EXPECT_EQ(mixer.activeVoices(), 1);  // still playing, silently
  music->mute = false;
  music->stop();
  mixer.sync();
  EXPECT_EQ(mixer.activeVoices(), 0);
  // Replaying replaces the voice rather than layering a second one.
  music->play();
  music->play();
  EXPECT_EQ(mixer.activeVoices(), 1);
  // A destroyed source lets its music go.
  destroy(&music->gameObject());
  frames(1);
  mixer.sync();
  EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, EveryVoiceBusyTheOldestOneShotGivesWay) {
  AudioSource* sfx = source("Effects");
  for (size_t i = 0; i < Mixer::kVoices + 4; ++i) sfx->playOneShot({"Hit", 0.5f});
  EXPECT_EQ(mixer.activeVoices(), static_cast<int>(Mixer::kVoices));
  EXPECT_LE(peak(), 1.0f);  // clipped, never past full scale
}

}  // namespace
