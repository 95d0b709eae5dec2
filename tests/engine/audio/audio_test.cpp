/*
 * Plays clips through audio sources and judges the result by the source's state and by the log,
 * with no sound device involved. Each accepted play adds a log entry holding its clip, source,
 * volume and whether it could be heard. The log is shared by all sources and is emptied by an
 * engine reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

class Audio : public EngineTest {
 protected:
  static AudioSource* source(const char* name, AudioClip clip = {}, bool loop = false, bool playOnAwake = false) {
    auto* go = GameObject::create(name);
    // The object stays inactive until its fields are set, so waking up sees the final playOnAwake
    // and clip. Added to an active object, the source would wake with its defaults.
    go->setActive(false);
    auto* s = go->addComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    s->playOnAwake = playOnAwake;
    go->setActive(true);
    return s;
  }
};

TEST_F(Audio, MutingTheEffectsSourceSilencesEffectsWhileMusicPlaysOn) {
  AudioSource* music = source("Music", {"Theme", 60}, true, true);
  AudioSource* sfx = source("Effects");
  sfx->mute = true;
  AudioClip coin{"Coin", 0.2f};
  sfx->playOneShot(coin, 0.5f);
  engine().runFrames(10, 0.1);
  EXPECT_TRUE(music->isAudible());
  EXPECT_EQ(AudioLog::audibleCount("Theme", "Music"), 1);
  // A muted play still counts as played; only the audible count leaves it out.
  EXPECT_EQ(AudioLog::count("Coin", "Effects"), 1);
  EXPECT_EQ(AudioLog::audibleCount("Coin"), 0);
  sfx->mute = false;
  sfx->playOneShot(coin, 0.5f);
  EXPECT_EQ(AudioLog::audibleCount("Coin"), 1);
  ASSERT_NE(AudioLog::last(), nullptr);
  EXPECT_TRUE(AudioLog::last()->oneShot);
  EXPECT_EQ(sfx->oneShotCount(), 2);
}

TEST_F(Audio, EffectiveVolumeIsTheSourceVolumeTimesTheScaleWithinZeroAndOne) {
  AudioSource* s = source("s");
  // The product is held between 0 and 1: 2 x 1 gives 1, and -1 x 1 gives 0.
  const struct {
    float volume, scale, want;
  } cases[] = {{1, 0.5f, 0.5f}, {0.5f, 0.5f, 0.25f}, {2, 1, 1}, {1, 3, 1}, {-1, 1, 0}, {1, -2, 0}};
  for (auto c : cases) {
    s->volume = c.volume;
    s->playOneShot({"Hit", 0.1f}, c.scale);
    EXPECT_FLOAT_EQ(AudioLog::last()->volume, c.want) << c.volume << " x " << c.scale;
  }
}

TEST_F(Audio, AClipPlaysForItsLengthInRealTimeUnlessItLoops) {
  AudioSource* s = source("s", {"Jingle", 0.5f});
  s->play();
  EXPECT_TRUE(s->isPlaying());
  Time::setTimeScale(0);  // sound keeps going while the game is frozen
  // 0.3 of the clip's 0.5 seconds pass here. The pause keeps the remaining 0.2 through a whole
  // second, and the last 0.3 then run past the end.
  engine().runFrames(3, 0.1);
  EXPECT_TRUE(s->isPlaying());
  s->pause();
  engine().runFrames(10, 0.1);
  EXPECT_FALSE(s->isPlaying());
  s->unPause();
  EXPECT_TRUE(s->isPlaying());
  engine().runFrames(3, 0.1);
  EXPECT_FALSE(s->isPlaying());
  s->loop = true;
  s->play();
  engine().runFrames(20, 0.1);
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, ADisabledSourcePlaysNothingAndSaysSo) {
  AudioSource* s = source("s", {"Theme", 0});
  s->setEnabled(false);
  s->play();
  s->playOneShot({"Coin", 0.1f});
  EXPECT_TRUE(AudioLog::entries().empty());
  EXPECT_FALSE(s->isPlaying());
  // One line for each refused call, play() and playOneShot().
  EXPECT_EQ(logLines.size(), 2u);
  s->setEnabled(true);
  s->playOneShot({});  // no clip
  EXPECT_TRUE(AudioLog::entries().empty());
  s->play();
  s->gameObject().setActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, TheLogStaysBoundedAndEmptiesOnReset) {
  AudioSource* s = source("s");
  // Ten plays beyond the limit make the log drop entries.
  for (size_t i = 0; i < AudioLog::kLimit + 10; ++i) s->playOneShot({"Tick", 0.01f});
  EXPECT_LE(AudioLog::entries().size(), AudioLog::kLimit);
  engine().reset();
  EXPECT_TRUE(AudioLog::entries().empty());
}

}  // namespace
