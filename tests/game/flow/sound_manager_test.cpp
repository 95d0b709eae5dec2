/*
 * Checks that one sound service outlives scene reloads and that music and effects are muted
 * separately. The fixture registers a scene builder which, on each load, creates a new
 * SoundManager, wires its two sources and clips, and notes its pointer in loaded_. A test sets the
 * preferences and withSwitches_ it needs, loads the scene and steps a frame so that components
 * start. From then on it works through sound() and reads the outcome from the sources and from
 * AudioLog.
 */
#include "game/flow/sound_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/flow/switch_toggle.h"

namespace game {
namespace {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

// Every load of the scene brings its own sound service, as a scene placed in the editor would.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    eng::SceneManager::registerScene(1, "InsectScene", [this] {
      auto* go = eng::GameObject::create("SoundManager");
      auto* music = eng::GameObject::create("Music", &go->transform())->addComponent<eng::AudioSource>();
      auto* effects = eng::GameObject::create("Effects", &go->transform())->addComponent<eng::AudioSource>();
      // The sources must not start by themselves, so that a play counted on the music comes from
      // the manager.
      music->playOnAwake = false;
      effects->playOnAwake = false;
      auto* sm = go->addComponent<SoundManager>();
      sm->bgSoundSource = music;
      sm->sFXSoundSource = effects;
      sm->bgClip = eng::AudioClip{"theme", 30};
      sm->eatInsect = eng::AudioClip{"eat", 0.3f};
      sm->buttonClip = eng::AudioClip{"button", 0.1f};
      loaded_.push_back(sm);
      // Read when the scene is built, so a test has to set withSwitches_ before it loads.
      if (withSwitches_) eng::GameObject::create("Settings")->addComponent<SwitchToggle>();
    });
  }
  void TearDown() override { eng::engine().reset(); }

  // Dereferences the instance unchecked, so call it only once a scene has been loaded.
  static SoundManager& sound() { return *SoundManager::Get(); }

  // Gains an entry per load and is not pruned. Entries after the first belong to copies that have
  // removed themselves, so they serve to count loads, not to be used.
  std::vector<SoundManager*> loaded_;
  bool withSwitches_ = false;
};

TEST_F(SoundManagerTest, TheReloadedScenesCopyRemovesItselfAndTheMusicRunsOn) {
  eng::SceneManager::loadSceneNow(1);
  eng::engine().step(1.0 / 60);
  ASSERT_EQ(SoundManager::Get(), loaded_[0]);
  eng::AudioSource& music = *sound().bgSoundSource;
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop);
  EXPECT_EQ(music.clip.name, "theme");

  for (int load = 0; load < 2; ++load) {
    eng::SceneManager::loadScene(1);
    eng::engine().runFrames(3);
  }
  ASSERT_EQ(loaded_.size(), 3u);
  EXPECT_EQ(SoundManager::Get(), loaded_[0]);
  EXPECT_EQ(eng::findObjectsOfType<SoundManager>(true).size(), 1u);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.playCount(), 1) << "the music was restarted";
  EXPECT_EQ(eng::AudioLog::count("theme"), 1);
}

TEST_F(SoundManagerTest, TheSavedEffectsSettingTakesHoldWhenTheSwitchesStartAndSparesTheMusic) {
  struct Case {
    int savedSfx;
    int audibleEffects;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE(c.savedSfx);
    // Resets the engine between the cases and registers the scene again, so the second case starts
    // without the first one's instance.
    SetUp();
    withSwitches_ = true;
    eng::Prefs::setInt("SFX", c.savedSfx);
    eng::Prefs::setInt("Vibrate", 1);
    eng::SceneManager::loadSceneNow(1);
    eng::engine().step(1.0 / 60);
    sound().PlayOneShot(sound().eatInsect, 1);
    EXPECT_EQ(eng::AudioLog::audibleCount("eat"), c.audibleEffects);
    EXPECT_TRUE(sound().bgSoundSource->isAudible());
  }
}

TEST_F(SoundManagerTest, TurningTheEffectsSwitchOnAgainBringsEffectsBack) {
  withSwitches_ = true;
  eng::Prefs::setInt("SFX", 0);
  eng::SceneManager::loadSceneNow(1);
  eng::engine().step(1.0 / 60);
  eng::findObjectOfType<SwitchToggle>()->SwitchSFX(true);
  sound().PlayOneShot(sound().eatInsect, 0.7f);
  ASSERT_EQ(eng::AudioLog::audibleCount("eat"), 1);
  EXPECT_FLOAT_EQ(eng::AudioLog::last()->volume, 0.7f);
  EXPECT_EQ(eng::Prefs::getInt("SFX"), 1);
}

TEST_F(SoundManagerTest, MutingTheMusicLeavesEffectsAndTheReverse) {
  eng::SceneManager::loadSceneNow(1);
  eng::engine().step(1.0 / 60);
  sound().SetBgSoundSetting(false);
  EXPECT_FALSE(sound().bgSoundSource->isAudible());
  sound().PlayOneShot(sound().eatInsect, 1);
  EXPECT_EQ(eng::AudioLog::audibleCount("eat"), 1);
  sound().SetBgSoundSetting(true);
  sound().SetSfxSoundSetting(false);
  sound().PlayOneShot(sound().eatInsect, 1);
  // The log keeps the earlier audible play, so a count still at 1 means the muted second play was
  // not heard.
  EXPECT_EQ(eng::AudioLog::audibleCount("eat"), 1);
  EXPECT_TRUE(sound().bgSoundSource->isAudible());
}

}  // namespace
}  // namespace game
