/*
 * Drives the torch and planet panel through whole scene loads: a test writes the saved planet and
 * torch step to prefs, loads scene 1, and reads the widgets, prefs and log lines back. Loading
 * calls build(), which wires a new component from the fixture's tables and leaves it in
 * progression; the component then applies the save to its widgets as it is created. Prefs
 * therefore have to be set before load(), and it takes another load to show a newly reached
 * planet. UpdateProgressionBar() only starts a torch step, and the save changes once engine time
 * has been run past the step's end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/flow/levelprogression.h"
#include "game/flow/pref_keys.h"
#include "game/flow/sound_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

// Valid planet indexes are 0 to 2, so saved values such as 3, 9, 40 and -1 test what happens
// outside the range.
constexpr int kPlanets = 3;

// A progression panel with three planets, a four-entry torch (three stages per planet) and a
// sound service, in a scene named like the main one.
class LevelprogressionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lambda captures the fixture, so every load rebuilds the scene and points progression at
    // the new component.
    eng::SceneManager::registerScene(1, std::string(SceneNames::InsectScene), [this] { build(); });
  }
  void TearDown() override {
    EngineTest::TearDown();
  }

  void build() {
    auto* soundGo = eng::GameObject::create("Sound");
    auto* sfx = eng::GameObject::create("Sfx", &soundGo->transform())->addComponent<eng::AudioSource>();
    auto* sound = soundGo->addComponent<SoundManager>();
    sound->sFXSoundSource = sfx;
    sound->shoot = eng::AudioClip{"shoot", 0.5f};

    auto* go = eng::GameObject::create("Progression");
    auto* popUp = eng::GameObject::create("PlanetPopUp", &go->transform());
    // Starts hidden so that the step tests can see UpdateProgressionBar() open it. The planets
    // below it keep their own activeSelf flag, which is what the helpers read while the panel is
    // closed.
    popUp->setActive(false);
    auto* torch = eng::GameObject::create("Torch", &popUp->transform())->addComponent<eng::Image>();
    auto* label = eng::GameObject::create("Percent", &popUp->transform())->addComponent<eng::Text>();

    // Added last so that its creation finds the panel's objects in place.
    auto* p = go->addComponent<Levelprogression>();
    // Both tables are indexed by the same saved step: step 1 means a fill of 0.4 and the text
    // "33%".
    p->decreaseValues = decrease;
    p->percentValue = percent;
    p->progressionImg = torch;
    p->percentText = label;
    p->planetPopUp = popUp;
    for (int i = 0; i < kPlanets; ++i) {
      auto* planet = eng::GameObject::create("Planet" + std::to_string(i), &popUp->transform());
      // Each planet has its own tween, so timesPlayed() tells which planet was popped.
      auto* pop = planet->addComponent<eng::DesignedTween>();
      pop->id = "Pop";
      p->plantes.emplace_back(planet);
      p->UnlockLizard.emplace_back(eng::GameObject::create("Lizard" + std::to_string(i), &popUp->transform()));
    }
    progression = p;
  }

  // The component's creation runs when the scene's objects are enabled, after the builder.
  void load() {
    eng::SceneManager::loadSceneNow(1);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(progression);
  }

  // Plays one level-complete torch step to its end.
  void playStep() {
    progression->UpdateProgressionBar();
    // The step needs 1.1 s, a 0.1 s wait and one second of movement, so 1.5 s leaves a margin.
    eng::engine().runSeconds(1.5);
  }

  // Gives the index of the active planet, or -1 if none is active. The scan goes on after a hit so
  // that a second active planet fails the test.
  int shownPlanet() const {
    int shown = -1;
    for (int i = 0; i < kPlanets; ++i)
      if (progression->plantes[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "more than one planet shown";
        shown = i;
      }
    return shown;
  }
  // Gives the highest active index, or -1; unlike shownPlanet(), it doesn't fail when several are
  // active.
  int shownLizard() const {
    int shown = -1;
    for (int i = 0; i < kPlanets; ++i)
      if (progression->UnlockLizard[i]->activeSelf()) shown = i;
    return shown;
  }
  // Compares whole lines, so a caller has to build the exact message, including the saved number.
  bool logged(std::string_view line) const {
    for (auto& l : logLines)
      if (l == line) return true;
    return false;
  }

  // Four entries bound three stages: a step moves from entry i to entry i + 1, so the last entry
  // is only ever an end.
  std::vector<float> decrease{0.1f, 0.4f, 0.7f, 1.0f};
  std::vector<int> percent{0, 33, 66, 100};
  eng::Ref<Levelprogression> progression;
};

TEST_F(LevelprogressionTest, ShowsTheSavedPlanetAndStaysOnTheLastOnePastTheEnd) {
  struct Case {
    // Values past the end are held at the last planet (3 and 40 show 2), and negative ones at the
    // first (-1 shows 0).
    int saved, shown;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {40, 2}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    eng::Prefs::setInt(PrefKeys::Planet1, c.saved);
    load();
    EXPECT_EQ(shownPlanet(), c.shown);
    EXPECT_EQ(shownLizard(), c.shown);
  }
}

TEST_F(LevelprogressionTest, ShowsTheTorchAtTheSavedStepOnCreation) {
  // Step 2 picks the third entry of each table, 0.7 and 66.
  eng::Prefs::setInt(PrefKeys::torchProgress, 2);
  load();
  EXPECT_FLOAT_EQ(progression->progressionImg->fillAmount(), 0.7f);
  EXPECT_EQ(progression->percentText->text, "66%");
}

TEST_F(LevelprogressionTest, OutOfRangeSavedStepShowsDefaultsAndSaysSo) {
  // Index 4 is the first one past the four entries. Step 3 is left out because it still has an
  // entry to show, although none to move to.
  for (int saved : {4, 17, -2}) {
    SCOPED_TRACE(saved);
    logLines.clear();
    eng::Prefs::setInt(PrefKeys::torchProgress, saved);
    load();
    EXPECT_FLOAT_EQ(progression->progressionImg->fillAmount(), 0.0f);
    EXPECT_EQ(progression->percentText->text, "0%");
    EXPECT_TRUE(logged("torchProgress index " + std::to_string(saved) +
                       " is out of bounds. Using default values to avoid crash."));
  }
}

TEST_F(LevelprogressionTest, OneStepOpensThePanelAnimatesAndSavesTheNextStep) {
  load();
  int completions = 0;
  // Subscribed after load(), because a load drops the subscribers taken before it.
  Levelprogression::OnCompleteProgression.subscribe([&] { ++completions; });
  eng::AudioLog::clear();

  progression->UpdateProgressionBar();
  EXPECT_TRUE(progression->planetPopUp->activeSelf());
  // The widgets take the starting entry at once, before the wait is over.
  EXPECT_FLOAT_EQ(progression->progressionImg->fillAmount(), 0.1f);
  EXPECT_EQ(progression->percentText->text, "0%");

  // The step waits 0.1 s, then moves over one second.
  eng::engine().runSeconds(0.6);
  // 0.6 s less the 0.1 s wait is half of the movement. The bounds are the two entries themselves,
  // so the test doesn't depend on the easing curve.
  const float mid = progression->progressionImg->fillAmount();
  EXPECT_GT(mid, 0.1f);
  EXPECT_LT(mid, 0.4f);
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::torchProgress), 0) << "saved only when the step ends";
  ASSERT_EQ(eng::AudioLog::count("shoot"), 1);
  EXPECT_FLOAT_EQ(eng::AudioLog::last()->volume, 0.1f);

  // This brings the total to 1.4 s, past the step's end at 1.1 s.
  eng::engine().runSeconds(0.8);
  EXPECT_FALSE(progression->isAnimating());
  EXPECT_FLOAT_EQ(progression->progressionImg->fillAmount(), 0.4f);
  EXPECT_EQ(progression->percentText->text, "33%");
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::torchProgress), 1);
  // One stage of three is done, so the planet stays and no completion is reported.
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::Planet1), 0);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(progression->percentText->gameObject().activeSelf());
}

TEST_F(LevelprogressionTest, TheLastStepOfAPlanetCompletesItOnce) {
  // Three stages per planet: the third completed stage moves on to the next planet.
  int completions = 0;
  // Taken before the first load on purpose: if it outlived the loads, the final count would be 2.
  Levelprogression::OnCompleteProgression.subscribe([&] { ++completions; });
  for (int stage = 1; stage <= 3; ++stage) {
    SCOPED_TRACE(stage);
    load();
    // Only the third stage completes the planet, so the live subscriber is added after that
    // stage's load.
    if (stage == 3) Levelprogression::OnCompleteProgression.subscribe([&] { ++completions; });
    playStep();
    EXPECT_EQ(eng::Prefs::getInt(PrefKeys::Planet1), stage == 3 ? 1 : 0);
    // The saved step runs 0, 1, 2 and then back to 0, and the planet index moves from 0 to 1 with
    // that wrap.
    EXPECT_EQ(eng::Prefs::getInt(PrefKeys::torchProgress), stage == 3 ? 0 : stage);
  }
  EXPECT_EQ(completions, 1) << "a subscriber of an earlier load is not called";
  EXPECT_FALSE(progression->percentText->gameObject().activeSelf());
  EXPECT_EQ(progression->percentText->text, "100%");
  // Planet 0 was current when the step began; the tween belongs to the third load's objects, so
  // its count starts from zero.
  auto* pop = progression->plantes[0]->getComponent<eng::DesignedTween>();
  EXPECT_EQ(pop->timesPlayed(), 1) << "the completed planet pops";

  // The finished step has already saved planet 1, and this load makes the panel show it.
  load();
  EXPECT_EQ(shownPlanet(), 1);
  EXPECT_EQ(progression->percentText->text, "0%");
}

TEST_F(LevelprogressionTest, CompletingPastTheLastPlanetPopsTheLastOne) {
  // Planet 9 doesn't exist, so the pop falls to index 2, while the saved counter isn't held back
  // and goes from 9 to 10.
  eng::Prefs::setInt(PrefKeys::Planet1, 9);
  eng::Prefs::setInt(PrefKeys::torchProgress, 2);
  load();
  playStep();
  EXPECT_EQ(progression->plantes[kPlanets - 1]->getComponent<eng::DesignedTween>()->timesPlayed(), 1);
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::Planet1), 10);
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::torchProgress), 0);
}

TEST_F(LevelprogressionTest, AStepWithoutANextEntryLeavesTheSaveAlone) {
  // A damaged save (the last entry, or past it) has no step to animate.
  for (int saved : {3, 8, -1}) {
    SCOPED_TRACE(saved);
    load();
    // Written after load(), so it is UpdateProgressionBar() that meets the bad value. The log is
    // cleared next, so a line from the component's creation cannot satisfy the check.
    eng::Prefs::setInt(PrefKeys::torchProgress, saved);
    logLines.clear();
    playStep();
    EXPECT_TRUE(progression->planetPopUp->activeSelf());
    EXPECT_EQ(progression->percentText->text, "0%");
    // With no next entry nothing is saved: neither the step nor the planet moves, even after the
    // full 1.5 s.
    EXPECT_EQ(eng::Prefs::getInt(PrefKeys::torchProgress), saved);
    EXPECT_EQ(eng::Prefs::getInt(PrefKeys::Planet1), 0);
    EXPECT_TRUE(logged("torchProgress index " + std::to_string(saved) +
                       " is out of bounds. Using default values to avoid crash."));
  }
}

TEST_F(LevelprogressionTest, ASecondRequestDuringAStepDoesNotSaveTwice) {
  eng::Prefs::setInt(PrefKeys::torchProgress, 1);
  load();
  progression->UpdateProgressionBar();
  // Half a second in, the first step is still moving when the second request arrives.
  eng::engine().runSeconds(0.5);
  progression->UpdateProgressionBar();
  eng::engine().runSeconds(2.0);
  // A single save takes the step from 1 to 2; a second one would have moved it past 2.
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::torchProgress), 2);
}

}  // namespace
}  // namespace game
