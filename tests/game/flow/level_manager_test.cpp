/*
 * Checks which stage the level manager builds for a saved index and how that index moves on. Each
 * test saves an index under a scene name, loads the scene and looks at the chosen number, the
 * geometry, the end point and the render settings. Stage geometry comes from registered resources
 * whose coordinates carry the stage index, so a test can tell which one was really built.
 * Completing a stage changes the saved index, while the stage being played stays the same until
 * the next load.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/interact/level_objects_placer.h"
#include "support/engine_test.h"

namespace game {
namespace {

constexpr int kInsectScene = 1;
constexpr int kLizardScene = 2;
const std::string kPrefix = "Stages/Stage";
// Lies at z = 50, while stage targets start at z = 100, so an end point that was not moved cannot
// be mistaken for one that was.
const eng::Vec3 kEndPointHome{0, 0, 50};

// Stage 5 has its target at z = 105 and its path starts at x = 5, so either position gives the
// stage away.
eng::Vec3 targetOf(int stage) { return {0, 0, 100.0f + static_cast<float>(stage)}; }
eng::Vec3 pathStartOf(int stage) { return {static_cast<float>(stage), 0, 0}; }

// A main scene with a game controller, `stageCount` stage containers (hidden), a carrier with
// a path mover, an end point and the level manager; stage geometry comes from resources whose
// first point of the path and end-point target tell the stages apart.
class LevelManagerTest : public EngineTest {
 protected:
  // Registers 12 stages, more than the default list of 8, and leaves stage 6 without a target for
  // the end-point test. Both scenes share one builder, so only the scene name, and with it the
  // saved key, differs.
  void SetUp() override {
    EngineTest::SetUp();
    for (int i = 0; i < kMaxStages; ++i) registerStage(i, /*withTarget=*/i != 6);
    auto builder = [this] { build(); };
    eng::SceneManager::registerScene(kInsectScene, std::string(SceneNames::InsectScene), builder);
    eng::SceneManager::registerScene(kLizardScene, std::string(SceneNames::LizardScene), builder);
  }
  void TearDown() override {
    EngineTest::TearDown();
  }

  static void registerStage(int i, bool withTarget) {
    // The builder runs when the resource is requested, so it captures its index and flag by value.
    eng::Resources::registerBuilder(kPrefix + std::to_string(i), [i, withTarget] {
      auto* root = eng::GameObject::createTemplate("Stage" + std::to_string(i));
      auto* ground = eng::GameObject::create("Ground", &root->transform());
      auto* path = eng::GameObject::create("Path", &ground->transform())->addComponent<eng::WaypointPath>();
      path->setWaypoints({pathStartOf(i), pathStartOf(i) + eng::Vec3{0, 0, 200}});
      auto* placer = root->addComponent<LevelObjectsPlacer>();
      // Keeps the placer from spawning objects; these tests need only its end-point target.
      placer->spawnObjects = false;
      if (withTarget) {
        auto* target = eng::GameObject::create("EndTarget", &root->transform());
        target->transform().setPosition(targetOf(i));
        placer->endPointAttachedTarget = &target->transform();
      }
      return root;
    });
  }

  // Reads stageCount, testMode and forced at load time, so a test must set them before calling
  // load().
  void build() {
    eng::GameObject::create("GameController")->addComponent<GameController>();
    auto* carrier = eng::GameObject::create("Carrier");
    auto* mover = carrier->addComponent<eng::PathMover>();
    auto* end = eng::GameObject::create("EndPoint");
    end->transform().setPosition(kEndPointHome);

    std::vector<LevelInfo> infos;
    for (int i = 0; i < stageCount; ++i) {
      auto* container = eng::GameObject::create("Level" + std::to_string(i));
      // Containers start hidden, so an active one shows which stage the manager chose.
      container->setActive(false);
      LevelInfo info;
      info.levelData = &container->transform();
      info.splineMove = mover;
      // Fog and skybox differ for each stage, so applying the wrong stage's look is noticed: stage
      // 2 has red 0.2 and "Sky2".
      info.fogColor = eng::Color{0.1f * static_cast<float>(i), 0.5f, 0.5f, 1};
      info.skybox = "Sky" + std::to_string(i);
      infos.push_back(info);
    }
    auto* m = eng::GameObject::create("LevelManager")->addComponent<LevelManager>();
    m->resourcePath = kPrefix;
    m->levels = infos;
    m->endPoint = &end->transform();
    m->isTesting = testMode;
    m->lvl = forced;
    manager = m;
  }

  void load(int scene = kInsectScene) {
    eng::SceneManager::loadSceneNow(scene);
    ASSERT_TRUE(manager);
    eng::engine().step(1.0 / 60);  // start hooks
  }
  static void save(int index, std::string_view scene = SceneNames::InsectScene) {
    eng::Prefs::setInt(PrefKeys::SceneLevel(scene), index);
  }
  static int saved(std::string_view scene = SceneNames::InsectScene) {
    return eng::Prefs::getInt(PrefKeys::SceneLevel(scene));
  }
  // The played stage, told by its geometry's path (each stage's path starts at x = its index).
  int playedGeometry() const {
    auto& path = manager->levels[manager->levelNo].path;
    if (!path) return -1;
    return static_cast<int>(path->waypoints().front().x);
  }
  eng::Transform& endPoint() const { return *manager->endPoint; }
  // Compares the whole line, so extra text around the message counts as no match.
  bool logged(std::string_view line) const {
    for (auto& l : logLines)
      if (l == line) return true;
    return false;
  }

  static constexpr int kMaxStages = 12;
  int stageCount = 8;
  bool testMode = false;
  int forced = 0;
  eng::Ref<LevelManager> manager;
};

TEST_F(LevelManagerTest, FreshInstallBuildsTheFirstStage) {
  load();
  EXPECT_EQ(manager->levelNo, 0);
  EXPECT_TRUE(logged("Pref_Level :0"));
  for (int i = 0; i < stageCount; ++i)
    EXPECT_EQ(manager->levels[i].levelData->gameObject().activeSelf(), i == 0) << "stage container " << i;
}

TEST_F(LevelManagerTest, BuildsTheStageSavedUnderTheSceneName) {
  // Different indices under the two scene names show that each scene reads its own key.
  save(2);
  save(5, SceneNames::LizardScene);
  load();
  EXPECT_EQ(manager->levelNo, 2);
  EXPECT_EQ(playedGeometry(), 2);

  // The stage's geometry goes under its container and its path to the stage's mover.
  auto& level = manager->levels[2];
  ASSERT_TRUE(manager->loadlevel);
  EXPECT_EQ(manager->loadlevel->transform().parent(), level.levelData.get());
  ASSERT_TRUE(level.path);
  // The path has to be the same object in the level entry, the mover and currentLevel, or the
  // carrier would follow a different route from the one recorded.
  EXPECT_EQ(level.splineMove->path, level.path);
  EXPECT_EQ(manager->currentLevel.levelData, level.levelData);
  EXPECT_EQ(manager->currentLevel.path, level.path);
  EXPECT_EQ(eng::RenderSettings::fogColor(), level.fogColor);
  EXPECT_EQ(eng::RenderSettings::skybox(), "Sky2");

  load(kLizardScene);
  EXPECT_EQ(manager->levelNo, 5);
  EXPECT_EQ(playedGeometry(), 5);
}

TEST_F(LevelManagerTest, CompleteAdvancesTheSavedIndexOfTheActiveSceneOnly) {
  save(1);
  save(4, SceneNames::LizardScene);
  load();
  GameController::changeGameState.invoke(GameState::Complete);
  EXPECT_EQ(saved(), 2);
  EXPECT_EQ(manager->levelNo, 1) << "the stage changes with the next load";
  EXPECT_EQ(saved(SceneNames::LizardScene), 4);

  // Each Complete counts once, and the manager of an unloaded scene no longer listens.
  load();
  EXPECT_EQ(manager->levelNo, 2);
  GameController::changeGameState.invoke(GameState::Complete);
  // The second load reads 2, and one Complete makes it 3. If the first scene's manager still
  // listened, the index would be counted twice and reach 4. Fail must not count at all.
  EXPECT_EQ(saved(), 3);
  GameController::changeGameState.invoke(GameState::Fail);
  EXPECT_EQ(saved(), 3);
}

TEST_F(LevelManagerTest, CompletingTheLastStageKeepsCountingPastTheList) {
  // With 8 stages the last index is 7, and completing it saves 8. That value past the end is what
  // later loads recognise as an exhausted list.
  save(stageCount - 1);
  load();
  EXPECT_EQ(manager->levelNo, stageCount - 1);
  GameController::changeGameState.invoke(GameState::Complete);
  EXPECT_EQ(saved(), stageCount);
}

TEST_F(LevelManagerTest, AnExhaustedListPlaysARandomStageFromTheFourthToTheSecondToLast) {
  for (int past : {stageCount, stageCount + 1, stageCount + 40}) {
    save(past);
    std::set<int> played;
    // With 8 stages the range is 3 to 6. If the four are equally likely, the chance that 60 loads
    // miss one of them is about one in eight million.
    for (int run = 0; run < 60; ++run) {
      load();
      ASSERT_GE(manager->levelNo, 3);
      ASSERT_LE(manager->levelNo, stageCount - 2);
      EXPECT_EQ(playedGeometry(), manager->levelNo);
      played.insert(manager->levelNo);
    }
    EXPECT_EQ(saved(), past) << "the saved index is not changed";
    EXPECT_EQ(played, (std::set<int>{3, 4, 5, 6})) << "every stage of the range comes up";
  }
}

TEST_F(LevelManagerTest, ShortListsAndBadIndicesNeverIndexOutside) {
  // An exhausted list draws from index 3 to stages - 2. Five stages leave just 3..3; four would
  // give 3..2, which is empty, so the last stage, 3, is played instead. With no stages levelNo
  // becomes -1.
  struct Case {
    int stages, index, played;
  } cases[] = {
      {5, 5, 3},    // the range 3..3
      {4, 9, 3},    // no stage from the fourth to the second to last: the last one
      {2, 2, 1},    // same
      {1, 0, 0},    //
      {0, 0, -1},   // no stages at all
      {8, -1, 0},   // a damaged save: brought into range, with a warning
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stages << " stages, index " << c.index);
    stageCount = c.stages;
    save(c.index);
    // Drops the messages of earlier cases, so the check for a report sees only this load.
    logLines.clear();
    load();
    EXPECT_EQ(manager->levelNo, c.played);
    if (c.played < 0) {
      EXPECT_FALSE(manager->loadlevel);
      EXPECT_FALSE(logLines.empty()) << "the missing stage is reported";
    } else {
      EXPECT_EQ(playedGeometry(), c.played);
    }
  }
}

TEST_F(LevelManagerTest, SavedIndicesOutOfRangeReadAsTheNearestBoundNamingTheKey) {
  save(-1);
  load();
  EXPECT_EQ(playedGeometry(), 0);
  // Exactly one warning is expected, and it must name the key and the bad value so that a damaged
  // save can be traced.
  ASSERT_EQ(eng::Prefs::store().readWarnings().size(), 1u);
  EXPECT_NE(eng::Prefs::store().readWarnings()[0].find("\"InsectScene\" is -1"), std::string::npos)
      << eng::Prefs::store().readWarnings()[0];

  // The largest index counts no further and never wraps.
  save(std::numeric_limits<int>::max());
  load();
  EXPECT_GE(manager->levelNo, 0);
  GameController::changeGameState.invoke(GameState::Complete);
  EXPECT_EQ(saved(), kMaxStageIndex);
  GameController::changeGameState.invoke(GameState::Complete);
  EXPECT_EQ(saved(), kMaxStageIndex);
}

TEST_F(LevelManagerTest, TheEndPointShowsAndMovesFromTheSixthStageOn) {
  struct Case {
    int stage;
    bool shown;
    eng::Vec3 at;
  } cases[] = {
      {0, false, kEndPointHome}, {3, false, kEndPointHome}, {4, false, kEndPointHome},
      {5, true, targetOf(5)},    {7, true, targetOf(7)},
      {6, true, kEndPointHome},  // its stage names no target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    save(c.stage);
    load();
    EXPECT_EQ(endPoint().gameObject().activeSelf(), c.shown);
    EXPECT_EQ(endPoint().position(), c.at);
  }
}

TEST_F(LevelManagerTest, TestingReplacesTheSavedIndex) {
  save(1);
  testMode = true;
  // The forced stage is played, but Complete counts from the saved 1 to 2, not from 6 to 7.
  forced = 6;
  load();
  EXPECT_EQ(manager->levelNo, 6);
  EXPECT_EQ(playedGeometry(), 6);
  GameController::changeGameState.invoke(GameState::Complete);
  EXPECT_EQ(saved(), 2) << "Complete still advances the saved index";
}

TEST_F(LevelManagerTest, AStageWithoutGeometryHasNoPath) {
  // Removes one stage's geometry for this test; SetUp registers it again for the next.
  eng::Resources::unregister(kPrefix + "3");
  save(3);
  load();
  EXPECT_EQ(manager->levelNo, 3);
  EXPECT_FALSE(manager->loadlevel);
  EXPECT_FALSE(manager->levels[3].path);
  // The container is still shown and the skybox still applied, so missing geometry costs the stage
  // its path but not the rest of its setup.
  EXPECT_TRUE(manager->levels[3].levelData->gameObject().activeSelf());
  EXPECT_EQ(eng::RenderSettings::skybox(), "Sky3");
}

}  // namespace
}  // namespace game
