// The level-end buttons, the splash loaders, the loading screen and the exit handler.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "game/flow/game_exit_handler.h"
#include "game/flow/loading_screen.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/scene_load.h"
#include "game/flow/splash_screen.h"
#include "game/flow/ui_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

// Scenes 1 and 2 share one builder and differ only in the lizard flag. builds_ counts their
// builds, so a test sees that a scene was loaded again by the count going up.
class SceneLoadingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::SceneManager::registerScene(1, std::string(SceneNames::InsectScene), [this] { build(false); });
    eng::SceneManager::registerScene(2, std::string(SceneNames::LizardScene), [this] { build(true); });
  }

  void build(bool lizard) {
    ++builds_;
    auto* canvas = eng::GameObject::create("Canvas");
    ui_ = eng::GameObject::create("UIManager")->addComponent<UIManager>();
    ui_->isLizardScene = lizard;
    ui_->isLoadingCheck = true;
    ui_->RaceSplashScreen = eng::GameObject::create("RaceSplash", &canvas->transform());
    ui_->RaceSplashScreen->setActive(false);
    ui_->OpenWorldSplashScreen = eng::GameObject::create("OpenWorldSplash", &canvas->transform());
    ui_->OpenWorldSplashScreen->setActive(false);
    ui_->MainCanvus = eng::GameObject::create("Main", &canvas->transform());
    auto* hub = eng::GameObject::create("ReferenceManager")->addComponent<ReferenceManager>();
    hub->uIManager = ui_;
    auto* panel = eng::GameObject::create("CompletePanel", &ui_->MainCanvus->transform());
    loader_ = panel->addComponent<SceneLoad>();
    loader_->nextbutton = eng::GameObject::create("Next", &panel->transform())->addComponent<eng::Button>();
    // The lambda copies the loader pointer instead of reading the fixture's member, because the
    // next load points loader_ at another object.
    loader_->nextbutton->onClick.addListener(loader_, [l = loader_] { l->OpenWorldScenarioStart(); });
  }
  // Kept out of SetUp() because one case depends on the race scene not being registered.
  void registerRace() {
    eng::SceneManager::registerScene(3, "RaceScene", [this] { ++raceBuilds_; });
  }
  // Runs engine time in frames of 1/60 s, however long the span is.
  static void seconds(double t) { eng::engine().runSeconds(t, 1.0 / 60); }

  // Both pointers are replaced at each build, so after a reload they refer to the new scene's
  // objects.
  UIManager* ui_ = nullptr;
  SceneLoad* loader_ = nullptr;
  int builds_ = 0;
  int raceBuilds_ = 0;
};

TEST_F(SceneLoadingTest, PressingNextTwiceLoadsOnceAfterTheRealTimeDelay) {
  eng::SceneManager::loadSceneNow(1);
  // Level 1 isn't a multiple of three, so the press leads to the open world splash and not to the
  // race.
  ui_->levelNo = 1;
  EXPECT_TRUE(loader_->nextbutton->click());
  EXPECT_FALSE(loader_->nextbutton->click()) << "unclickable once the load has started";
  EXPECT_TRUE(ui_->OpenWorldSplashScreen->activeSelf());
  EXPECT_FALSE(ui_->MainCanvus->activeSelf());
  eng::Time::setTimeScale(0);  // a paused game still reloads
  // The load has to wait longer than 0.45 s and happen by 0.75 s. With the time scale at 0, a
  // delay counted in game time would never end.
  seconds(0.45);
  EXPECT_EQ(builds_, 1);
  seconds(0.3);
  EXPECT_EQ(builds_, 2);
  // Another full second shows that the second press left no load waiting.
  seconds(1);
  EXPECT_EQ(builds_, 2);
}

TEST_F(SceneLoadingTest, TheLevelEndChoiceLeadsToTheRaceEveryThirdLevel) {
  // The race is chosen for a shown level divisible by three in scene 1: 6 leads there, 7 doesn't,
  // and 6 in the lizard scene doesn't either.
  struct Case {
    int scene, shownLevel;
    bool raceBuilt;
    SceneLoad::LevelEndChoice choice;
    bool raceSplash;
  };
  using C = SceneLoad::LevelEndChoice;
  const Case cases[] = {
      {1, 6, true, C::Race, true},       {1, 7, true, C::OpenWorld, false}, {2, 6, true, C::OpenWorld, false},
      {1, 3, false, C::Race, false},  // not in this build: the next level starts instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownLevel);
    eng::engine().reset();
    // The reset clears the registered scenes, so they are set up again by hand. This also removes
    // a race scene registered by the case before.
    SetUp();
    // Each case counts from zero, so the first load below always makes builds_ equal to 1.
    builds_ = raceBuilds_ = 0;
    if (c.raceBuilt) registerRace();
    eng::SceneManager::loadSceneNow(c.scene);
    ui_->levelNo = c.shownLevel;
    C seen{};
    bool available = false;
    // The event tells both the choice and whether the race can be loaded. For level 3 without a
    // race scene the choice is still Race, with false beside it.
    SceneLoad::onLevelEndChoice.subscribe([&](C choice, bool built) {
      seen = choice;
      available = built;
    });
    loader_->nextbutton->click();
    // Checked without running a frame, so the event has to be sent during the click itself.
    EXPECT_EQ(seen, c.choice);
    EXPECT_EQ(available, c.choice == C::Race && c.raceBuilt);
    EXPECT_EQ(ui_->RaceSplashScreen->activeSelf(), c.raceSplash);
    seconds(1);
    // One build is the case's own first load. It stays at 1 when the race scene is loaded instead,
    // and becomes 2 when the same scene starts again.
    EXPECT_EQ(builds_, c.raceSplash ? 1 : 2) << "otherwise the scene reloads for the next level";
  }
}

TEST_F(SceneLoadingTest, ASplashFillsToItsHoldThenLoadsTheTargetAndUnloadsTheGivenScene) {
  registerRace();
  eng::SceneManager::registerScene(5, "Splash", [] {
    auto* go = eng::GameObject::create("Splash");
    auto* splash = go->addComponent<SplashScreen>();
    splash->sceneToLoad = 3;
    splash->sceneTounLoad = 1;
    splash->Loading = eng::GameObject::create("Fill")->addComponent<eng::Image>();
  });
  eng::SceneManager::loadSceneNow(1);
  eng::SceneManager::loadSceneNow(5);
  // The first get() yields the slot's reference and the second the plain pointer.
  SplashScreen* splash = SplashScreen::Instance.get().get();
  ASSERT_NE(splash, nullptr);
  eng::Image* fill = splash->Loading.get();
  float last = -1;
  int held = 0;
  for (int f = 0; f < 150; ++f) {  // 2.5 s at 60 frames per second
    eng::engine().step(1.0 / 60);
    // The exact comparison is intended: it counts frames in which the fill didn't change at all
    // once it had reached the hold.
    if (fill->fillAmount() == last && last >= SplashLoader::kFillHold) ++held;
    last = fill->fillAmount();
  }
  EXPECT_GE(last, SplashLoader::kFillHold);
  // Allows an overshoot of 1/150 past the hold, with 1e-4 for rounding.
  EXPECT_LT(last, SplashLoader::kFillHold + 1.0f / 150 + 1e-4f) << "it stops at the first value past the hold";
  EXPECT_GT(held, 5);
  seconds(0.2);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1) << "full once the target is ready";
  // At 2.7 s the fill already shows 1 but the target's builder hasn't run; it runs within the next
  // second.
  EXPECT_EQ(raceBuilds_, 0) << "held back";
  seconds(1.0);
  EXPECT_EQ(raceBuilds_, 1);
  EXPECT_EQ(eng::SceneManager::activeScene().buildIndex, 3);
}

TEST_F(SceneLoadingTest, ASplashToAMissingSceneStaysAndTheCurrentSceneLives) {
  eng::SceneManager::registerScene(5, "Splash", [] {
    auto* splash = eng::GameObject::create("Splash")->addComponent<InsectSplashScreen>();
    splash->sceneToLoad = 9;  // not in the build
  });
  eng::SceneManager::loadSceneNow(5);
  // Five seconds outlast the 3.7 s in which the other splash test sees its target built, so a load
  // that was going to happen would have happened.
  seconds(5);
  EXPECT_EQ(eng::SceneManager::activeScene().buildIndex, 5);
  EXPECT_NE(eng::GameObject::find("Splash"), nullptr);
}

TEST_F(SceneLoadingTest, TheLoadingScreenHidesOneStepAfterItsSliderFills) {
  eng::SceneManager::registerScene(6, "Loading", [] {
    auto* go = eng::GameObject::create("LoadingScreen");
    auto* screen = go->addComponent<Loading::LoadingScreen>();
    screen->slider = eng::GameObject::create("Slider", &go->transform())->addComponent<eng::Slider>();
  });
  eng::SceneManager::loadSceneNow(6);
  auto* go = eng::GameObject::find("LoadingScreen");
  auto* screen = go->getComponent<Loading::LoadingScreen>();
  // Steps of 0.001, 0.002, ... fill a 0..1 slider on the 45th; the screen hides one step later.
  double full = -1, hidden = -1;
  // After k steps the slider holds k(k + 1) / 2000: 0.99 after 44 and 1.035 after 45. The loop
  // ends once the screen hides, or after 600 frames if it never does.
  for (int f = 0; f < 600 && hidden < 0; ++f) {
    eng::engine().step(1.0 / 60);
    // Keeps only the first time the slider is seen full; the later frames must not move it.
    if (full < 0 && screen->slider->value() >= 1.0f) full = eng::Time::time();
    if (!go->activeSelf()) hidden = eng::Time::time();
  }
  ASSERT_GT(full, 0);
  // The step size grows by 0.001 each time, so it stands at 0.046 after the 45th step.
  EXPECT_NEAR(screen->timer, 0.046f, 1e-5);
  EXPECT_GT(hidden, full);
  EXPECT_LT(hidden - full, 0.1);
  EXPECT_TRUE(screen->isComplete);
}

TEST_F(SceneLoadingTest, TheBackKeyPausesBehindTheExitPanel) {
  eng::SceneManager::registerScene(7, "Exit", [] {
    auto* handler = eng::GameObject::create("Exit")->addComponent<GameExitHandler>();
    handler->exitPanel = eng::GameObject::create("ExitPanel");
    handler->exitPanel->setActive(false);
    handler->mainCanvas = eng::GameObject::create("MainCanvas");
  });
  eng::SceneManager::loadSceneNow(7);
  auto* handler = eng::GameObject::find("Exit")->getComponent<GameExitHandler>();
  // The second press shows that the key doesn't toggle: the panel stays open and the game stays
  // paused.
  for (int press = 0; press < 2; ++press) {
    eng::Input::scripted().keyPress(eng::Key::Escape);
    eng::engine().step(1.0 / 60);
    // Press and release each get a frame of their own, so the next round counts as a new press.
    eng::Input::scripted().keyRelease(eng::Key::Escape);
    eng::engine().step(1.0 / 60);
    EXPECT_TRUE(handler->exitPanel->activeSelf());
    EXPECT_FALSE(handler->mainCanvas->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  }
  // Answer 0 resumes: it restores the time scale and swaps the panel back for the main canvas
  // without asking to quit. Answer 1 requests the quit.
  handler->onUserClickYesNo(0);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(handler->exitPanel->activeSelf());
  EXPECT_TRUE(handler->mainCanvas->activeSelf());
  EXPECT_FALSE(eng::Application::quitRequested());
  handler->onUserClickYesNo(1);
  EXPECT_TRUE(eng::Application::quitRequested());
}

}  // namespace
}  // namespace game
