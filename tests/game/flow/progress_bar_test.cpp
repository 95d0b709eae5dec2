/*
 * Checks the level progress bar in a scene holding a hub, a level manager, a character and,
 * optionally, a tagged end point. load() builds that scene and runs one frame, after which the
 * labels come from the saved stage and the fill from how far the character has moved towards the
 * end point. Tests then move the character and run a frame before each look at the fill, since the
 * bar follows it frame by frame. Prefs and withEndPoint shape the scene as it is built and starts,
 * so they are set before the load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/character/character_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/progress_bar.h"
#include "game/flow/reference_manager.h"

namespace game {
namespace {

using VANTORIX::CharacterController3::CharacterController;

// Stage indexes run from 0 to 7, so a saved 30 lies past the last stage.
constexpr int kStages = 8;
// The character starts at the origin, so the expected fill is simply its z divided by 100.
const eng::Vec3 kEnd{0, 0, 100};

// The hub, a level manager with eight stages (no geometry needed for the labels), the
// character at the origin, the end point 100 units ahead and the bar.
class ProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    eng::SceneManager::registerScene(1, std::string(SceneNames::InsectScene), [this] { build(); });
  }
  void TearDown() override { eng::engine().reset(); }

  void build() {
    auto* hub = eng::GameObject::create("ReferenceManager")->addComponent<ReferenceManager>();
    auto* levels = eng::GameObject::create("LevelManager")->addComponent<LevelManager>();
    levels->levels.resize(kStages);
    auto* ch = eng::GameObject::create("Player");
    ch->setTag("Player");
    auto* controller = ch->addComponent<CharacterController>();
    hub->levelManager = levels;
    hub->characterController = controller;

    // Read while the scene is being built; changing withEndPoint later has no effect until the
    // next load.
    if (withEndPoint) {
      auto* end = eng::GameObject::create("Filler");
      end->setTag(Progress_Bar::kEndPointTag);
      end->transform().setPosition(kEnd);
    }

    auto* bar = eng::GameObject::create("ProgressBar")->addComponent<Progress_Bar>();
    bar->uiFillImage = eng::GameObject::create("Fill", &bar->transform())->addComponent<eng::Image>();
    // A mark that is neither empty nor full, so a test can tell an untouched fill from one the bar
    // has written.
    bar->uiFillImage->setFillAmount(0.3f);
    bar->uiStartText = eng::GameObject::create("Start", &bar->transform())->addComponent<eng::Text>();
    bar->uiEndText = eng::GameObject::create("End", &bar->transform())->addComponent<eng::Text>();
    character = &ch->transform();
    levelManager = levels;
  }

  void load() {
    eng::SceneManager::loadSceneNow(1);
    // The bar is looked at only after one frame, which lets the components' startup and first
    // update run.
    frame();
    ASSERT_TRUE(Progress_Bar::Instance.get());
  }
  static void frame() { eng::engine().step(1.0 / 60); }
  static Progress_Bar& bar() { return *Progress_Bar::Instance.get(); }
  static float fill() { return bar().uiFillImage->fillAmount(); }

  bool withEndPoint = true;
  eng::Ref<eng::Transform> character;
  eng::Ref<LevelManager> levelManager;
};

TEST_F(ProgressBarTest, LabelsAreThePlayedStageNumberAndTheNext) {
  struct Case {
    int saved;
    // The saved stage counts from 0 and the labels from 1: saved 2 reads "3" and "4".
    std::string start, end;
  } cases[] = {{0, "1", "2"}, {2, "3", "4"}, {6, "7", "8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    eng::Prefs::setInt(PrefKeys::SceneLevel(SceneNames::InsectScene), c.saved);
    load();
    EXPECT_EQ(bar().uiStartText->text, c.start);
    EXPECT_EQ(bar().uiEndText->text, c.end);
  }
}

TEST_F(ProgressBarTest, PastTheLastStageTheLabelsFollowThePlayedStage) {
  eng::Prefs::setInt(PrefKeys::SceneLevel(SceneNames::InsectScene), 30);
  load();
  // Which stage is played past the end is the level manager's choice, so the test reads it back
  // instead of assuming a number.
  const int played = levelManager->levelNo;
  EXPECT_EQ(bar().uiStartText->text, std::to_string(played + 1));
  EXPECT_EQ(bar().uiEndText->text, std::to_string(played + 2));
}

TEST_F(ProgressBarTest, FillsWithTheShareOfTheDistanceCovered) {
  load();
  EXPECT_TRUE(bar().endPoint->compareTag(Progress_Bar::kEndPointTag));
  EXPECT_FLOAT_EQ(bar().totalDistance, 100.0f);
  EXPECT_FLOAT_EQ(fill(), 0.0f);

  character->setPosition({0, 0, 25});
  frame();
  // 25 of 100 units are covered, which gives 0.25.
  EXPECT_FLOAT_EQ(fill(), 0.25f);
  character->setPosition({0, 0, 100});
  frame();
  EXPECT_FLOAT_EQ(fill(), 1.0f);

  // Once the character is gone the bar keeps what it showed.
  eng::destroy(&character->gameObject());
  // Two frames, so that at least one update runs without the character even if the destroy takes
  // effect at the end of the first.
  frame();
  frame();
  EXPECT_FLOAT_EQ(fill(), 1.0f);
}

TEST_F(ProgressBarTest, ABarWithNothingToMeasureLeavesItsFillAlone) {
  // The character starting on the end point, or no end point in the scene.
  for (bool endPointThere : {true, false}) {
    SCOPED_TRACE(endPointThere);
    withEndPoint = endPointThere;
    // load() isn't used here because it runs a frame, and the end point has to be moved before the
    // bar measures its distance.
    eng::SceneManager::loadSceneNow(1);
    // Puts the end point on the character at the origin, so the total distance is 0 and no share
    // can be computed from it.
    if (endPointThere) eng::GameObject::findWithTag(Progress_Bar::kEndPointTag)->transform().setPosition({});
    frame();
    character->setPosition({0, 0, 10});
    frame();
    EXPECT_FLOAT_EQ(fill(), 0.3f);
  }
}

}  // namespace
}  // namespace game
