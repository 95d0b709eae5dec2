/*
 * Covers the settings switches, the settings button, haptic pulses and the frame rate display. For
 * the settings tests, load() builds a scene and runs one frame, in which the switches take their
 * state from prefs; tests then flip a switch and run time until its handle has slid across. Prefs,
 * the vibration record and the audio log show the effects. The switches write the same "Vibrate"
 * value that decides whether a pulse is sent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_log.h"
#include "engine/engine.h"
#include "engine/haptics/vibration.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/flow/fps_checker.h"
#include "game/flow/haptics.h"
#include "game/flow/panel_activator.h"
#include "game/flow/sound_manager.h"
#include "game/flow/switch_toggle.h"
#include "support/engine_test.h"

namespace game {
namespace {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

class SettingsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::SceneManager::registerScene(1, "InsectScene", [this] { build(); });
  }
  void TearDown() override {
    EngineTest::TearDown();
  }

  // A sound service, the settings button and the two switches, each with its handle at
  // (-40, 0) in a 200 x 100 track.
  void build() {
    auto* soundGo = eng::GameObject::create("SoundManager");
    auto* sm = soundGo->addComponent<SoundManager>();
    sm->bgSoundSource = eng::GameObject::create("Music", &soundGo->transform())->addComponent<eng::AudioSource>();
    sm->sFXSoundSource = eng::GameObject::create("Effects", &soundGo->transform())->addComponent<eng::AudioSource>();
    sm->buttonClip = eng::AudioClip{"button", 0.1f};

    auto* panel = eng::GameObject::create("SettingsPanel");
    eng::GameObject::create("Content", &panel->transform());
    // Hidden at first, so the first press of the button has to open it.
    panel->setActive(false);
    activator_ = eng::GameObject::create("SettingsButton")->addComponent<PanelActivator>();
    // withPanel_ is read during the build, so a test clears it before load().
    if (withPanel_) activator_->settingsPanel = panel;

    auto* switches = eng::GameObject::create("Switches");
    switches_ = switches->addComponent<SwitchToggle>();
    for (int i = 0; i < 2; ++i) {
      auto* track = eng::GameObject::create("Track" + std::to_string(i), &switches->transform());
      track->addComponent<eng::UIRect>()->sizeDelta = {200, 100};
      auto* handle = eng::GameObject::create("Handle", &track->transform())->addComponent<eng::UIRect>();
      // The off side. The on side is its mirror image, (40, 0).
      handle->setAnchoredPosition({-40, 0});
      auto& rec = switches_->togleStructs[static_cast<size_t>(i)];
      rec.handleRectTransform = handle;
      // The toggle sits on the track and the two images are its children, so each record holds the
      // parts of one switch.
      rec.toggle = track->addComponent<eng::Toggle>();
      rec.OnImage = eng::GameObject::create("On", &track->transform());
      rec.OffImage = eng::GameObject::create("Off", &track->transform());
    }
  }

  void load() {
    eng::SceneManager::loadSceneNow(1);
    // One frame lets the components start and apply the saved settings before a test looks at
    // them.
    eng::engine().step(1.0 / 60);
  }
  // Index 0 is the vibration switch and index 1 the sound effects switch.
  eng::UIRect& handle(int i) { return *switches_->togleStructs[static_cast<size_t>(i)].handleRectTransform; }
  ToggleController::TogleStruct& rec(int i) { return switches_->togleStructs[static_cast<size_t>(i)]; }

  PanelActivator* activator_ = nullptr;
  SwitchToggle* switches_ = nullptr;
  bool withPanel_ = true;
};

TEST_F(SettingsTest, AFreshInstallStartsWithBothSwitchesOn) {
  load();
  // Prefs start empty, so the missing "firstInstall" marks a first run: it is set to 1 together
  // with both settings.
  EXPECT_EQ(eng::Prefs::getInt("firstInstall"), 1);
  EXPECT_EQ(eng::Prefs::getInt("Vibrate"), 1);
  EXPECT_EQ(eng::Prefs::getInt("SFX"), 1);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(rec(i).toggle->isOn());
    EXPECT_TRUE(rec(i).OnImage->activeSelf());
    EXPECT_FALSE(rec(i).OffImage->activeSelf());
  }
  // The state flags run against the settings: false goes with a switch that is on.
  EXPECT_FALSE(switches_->state1);
  EXPECT_FALSE(switches_->state2);
}

TEST_F(SettingsTest, ALaterStartKeepsTheSavedSettings) {
  // With this mark present the start must not write the defaults, or the saved 0 for vibration
  // would turn into 1.
  eng::Prefs::setInt("firstInstall", 1);
  eng::Prefs::setInt("Vibrate", 0);
  eng::Prefs::setInt("SFX", 1);
  load();
  EXPECT_EQ(eng::Prefs::getInt("Vibrate"), 0);
  EXPECT_TRUE(switches_->state1);
  EXPECT_FALSE(rec(0).toggle->isOn()) << "the widget must follow the saved setting";
  EXPECT_FALSE(rec(0).OnImage->activeSelf());
  EXPECT_TRUE(rec(0).OffImage->activeSelf());
  EXPECT_FALSE(switches_->state2);
}

TEST_F(SettingsTest, TheHandleSlidesToTheMirroredPositionAndBack) {
  load();  // fresh install: vibration on
  // A slide takes 0.4 s, so half a second lets one begun at load reach the on side.
  eng::engine().runSeconds(0.5);
  EXPECT_EQ(handle(0).anchoredPosition(), (eng::Vec2{40, 0}));

  switches_->SwitchVibbration(false);
  // Halfway through the slide the handle must not have arrived yet; a jump straight to the end
  // would fail here.
  eng::engine().runSeconds(0.2);
  EXPECT_NE(handle(0).anchoredPosition(), (eng::Vec2{-40, 0})) << "the slide takes 0.4 s";
  eng::engine().runSeconds(0.3);
  EXPECT_EQ(handle(0).anchoredPosition(), (eng::Vec2{-40, 0}));
  EXPECT_EQ(eng::Prefs::getInt("Vibrate"), 0);
  EXPECT_TRUE(rec(0).OffImage->activeSelf());

  // The player presses the switch: the widget flips and the setting follows.
  rec(0).toggle->click();
  // The click turns vibration back on: the pref returns to 1 and the handle to the right side.
  eng::engine().runSeconds(0.5);
  EXPECT_EQ(handle(0).anchoredPosition(), (eng::Vec2{40, 0}));
  EXPECT_EQ(eng::Prefs::getInt("Vibrate"), 1);
  EXPECT_FALSE(switches_->state1);
}

TEST_F(SettingsTest, FlippingTheSwitchMidSlideEndsAtTheNewSide) {
  load();
  eng::engine().runSeconds(0.5);
  switches_->SwitchSFX(false);
  eng::engine().runSeconds(0.1);
  // The handle is still between the sides at this moment. If the target were the mirror of its
  // current position, the slide would end short of (40, 0).
  switches_->SwitchSFX(true);
  eng::engine().runSeconds(0.6);
  EXPECT_EQ(handle(1).anchoredPosition(), (eng::Vec2{40, 0}));
}

TEST_F(SettingsTest, TheSettingsButtonOpensAndClosesThePanelWithFeedback) {
  load();
  // Loading may leave records of its own, so both logs are emptied to count only what the button
  // causes.
  eng::Vibration::clearRecord();
  eng::AudioLog::clear();
  activator_->ActivateVibratePanel();
  EXPECT_TRUE(activator_->isvibratePanel);
  EXPECT_TRUE(activator_->settingsPanel->activeSelf());
  // An ASSERT, because the next line reads the first pulse. The pulse can go out since a fresh
  // install has vibration on.
  ASSERT_EQ(eng::Vibration::pulseCount(), 1);
  EXPECT_EQ(eng::Vibration::pulses()[0].milliseconds, 50);
  EXPECT_EQ(eng::AudioLog::count("button"), 1);
  // The same call closes the panel, as it flips the flag each time.
  activator_->ActivateVibratePanel();
  EXPECT_FALSE(activator_->isvibratePanel);
}

TEST_F(SettingsTest, TheSettingsButtonWithoutAPanelSaysSoAndDoesNothing) {
  withPanel_ = false;
  load();
  eng::Vibration::clearRecord();
  activator_->ActivateVibratePanel();
  EXPECT_FALSE(activator_->isvibratePanel);
  // Without a panel the method gives up before its feedback, so no pulse goes out and the flag
  // stays false.
  EXPECT_EQ(eng::Vibration::pulseCount(), 0);
  ASSERT_FALSE(logLines.empty());
  EXPECT_EQ(logLines.back(), "panel not Assigned");
}

class HapticsTest : public EngineTest {
 protected:
};

TEST_F(HapticsTest, PulsesGoOutOnlyWithVibrationOnAndADeviceThatHasIt) {
  using Kind = eng::VibrationPulse::Kind;
  // One-shot pulses are compared by ms and patterns by timings. The 150 given for "nope" is the
  // sum of its timings and isn't compared.
  struct Pulse {
    const char* name;
    void (*send)();
    Kind kind;
    long ms;
    std::vector<long> timings;
  };
  const std::vector<Pulse> pulses = {
      {"pop", &Haptics::Pop, Kind::OneShot, 50, {}},
      {"peek", &Haptics::Peek, Kind::OneShot, 100, {}},
      {"nope", &Haptics::Nope, Kind::Pattern, 150, {0, 50, 50, 50}},
  };
  // With stored false the key is absent and the vibrate number is unused. Only a stored 1 together
  // with a device that has a vibrator lets a pulse through; a stray 2 counts as off.
  struct Setting {
    const char* name;
    bool stored;
    int vibrate;
    bool device;
    bool sent;
  };
  const std::vector<Setting> settings = {
      {"on", true, 1, true, true},        {"off", true, 0, true, false},
      {"not saved", false, 0, true, false}, {"on, no vibrator", true, 1, false, false},
      {"stray value", true, 2, true, false},
  };
  for (const Setting& s : settings) {
    for (const Pulse& p : pulses) {
      SCOPED_TRACE(std::string(s.name) + " / " + p.name);
      // Each pair of setting and pulse starts from empty prefs and an empty pulse record.
      eng::engine().reset();
      if (s.stored) eng::Prefs::setInt("Vibrate", s.vibrate);
      eng::Vibration::setHasVibrator(s.device);
      p.send();
      if (!s.sent) {
        EXPECT_TRUE(eng::Vibration::pulses().empty());
        continue;
      }
      // Has to stop the test on failure, since the next line takes a reference to the first pulse.
      ASSERT_EQ(eng::Vibration::pulses().size(), 1u);
      const eng::VibrationPulse& got = eng::Vibration::pulses()[0];
      EXPECT_EQ(got.kind, p.kind);
      if (p.kind == Kind::OneShot) {
        EXPECT_EQ(got.milliseconds, p.ms);
      } else {
        EXPECT_EQ(got.timings(), p.timings);
        // As in Android's vibration patterns, -1 means that the pattern isn't repeated.
        EXPECT_EQ(got.repeat, -1);
      }
    }
  }
}

TEST_F(HapticsTest, TheSettingIsReadAtEveryPulse) {
  eng::Prefs::setInt("Vibrate", 1);
  Haptics::Pop();
  eng::Prefs::setInt("Vibrate", 0);
  Haptics::Pop();
  // A setting remembered from the first pulse would let the second one through and give 2.
  EXPECT_EQ(eng::Vibration::pulseCount(), 1);
}

class FPSCheckerTest : public EngineTest {
 protected:
};

// The mean is refreshed at the end of an interval, so each phase runs long enough to finish at
// least one.
TEST_F(FPSCheckerTest, ShowsTheMeanRateEveryIntervalAndSurvivesAPause) {
  auto* go = eng::GameObject::create("FPS");
  auto* checker = go->addComponent<FPSChecker>();
  checker->fpsText = go->addComponent<eng::Text>();
  eng::engine().runFrames(30, 1.0 / 50);  // 0.6 s: one interval has ended
  EXPECT_NEAR(checker->fps, 50.0f, 0.5f);
  EXPECT_EQ(checker->fpsText->text, "50.00");

  // The time scale of 0 makes scaled frame times 0. A rate worked out from them would be 0 / 0,
  // and once such a value is in the running sum, later frames cannot bring it back to a finite
  // number.
  eng::Time::setTimeScale(0);
  eng::engine().runFrames(30, 1.0 / 50);
  eng::Time::setTimeScale(1);
  // 30 frames of 0.04 s last 1.2 s, enough for an interval made up only of frames at the new rate,
  // even if the first one still holds older frames.
  eng::engine().runFrames(30, 1.0 / 25);
  EXPECT_TRUE(std::isfinite(checker->accum));
  EXPECT_NEAR(checker->fps, 25.0f, 0.5f);
}

}  // namespace
}  // namespace game
