// A whole run through a short stage: food spawned by the placer, a bigger insect, gates and the
// finishing staircase, driven by the path mover and real trigger contacts.
#include <gtest/gtest.h>

#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "game/interact/end_point_collectable.h"
#include "game/interact/gate.h"
#include "game/interact/level_objects_placer.h"
#include "interact_scene.h"

namespace interact_test {
namespace {

using game::LevelType;
using Type = Collectable::CollectionType;

class LevelRunTest : public InteractScene {
 protected:
  static eng::GameObject* foodTemplate(const std::string& name, int levelCount) {
    auto* t = eng::GameObject::createTemplate(name);
    auto* c = t->addComponent<Collectable>();
    c->levelCount = levelCount;
    c->level = static_cast<LevelType>(levelCount);
    t->addComponent<eng::BoxCollider>()->isTrigger = true;
    return t;
  }
  static game::Gate* gateAt(float z, game::Gates type) {
    auto* go = eng::GameObject::create("Gate");
    go->transform().setPosition({0, 0, z});
    auto* g = go->addComponent<game::Gate>();
    g->gateType = type;
    auto* box = go->addComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 3, 0.5f};
    return g;
  }
};

TEST_F(LevelRunTest, RunThroughFoodGatesAndStaircaseEndsCompleteWithTheEarnedCoinsAndLevel) {
  eng::Prefs::deleteKey("CashStartTime1");  // a fresh install: the 15-coin grant is paid
  eng::Prefs::setFloat("SpeedInsectScene", 10);
  std::vector<Collectable*> steps;
  Collectable* beetle = nullptr;
  eng::PathMover* mover = nullptr;

  load(1, [&] {
    // The path and the carrier that the character rides on.
    auto* path = eng::GameObject::create("Path")->addComponent<eng::WaypointPath>();
    path->setWaypoints({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
    auto* carrier = eng::GameObject::create("Carrier");
    mover = carrier->addComponent<eng::PathMover>();
    mover->path = path;
    player->transform().setParent(&carrier->transform(), false);
    player->splineMove = mover;

    // Six fruit of level 1 and 2 from the catalogue, one every 5 units.
    auto* placer = eng::GameObject::create("Placer")->addComponent<game::LevelObjectsPlacer>();
    placer->dataHolder = std::make_shared<game::InsectDataHolder>();
    placer->dataHolder->insectData = {{foodTemplate("Beetle", 6), LevelType::Level6}};
    placer->fruitDataHolder = std::make_shared<game::InsectDataHolder>();
    placer->fruitDataHolder->insectData = {{foodTemplate("Berry", 1), LevelType::Level1},
                                           {foodTemplate("Plum", 2), LevelType::Level2}};
    const LevelType fruitLevels[] = {LevelType::Level1, LevelType::Level1, LevelType::Level1,
                                     LevelType::Level1, LevelType::Level2, LevelType::Level2};
    for (int i = 0; i < 6; ++i) {
      auto* spot = eng::GameObject::create("FruitSpot");
      spot->transform().setPosition({0, 0, 10.0f + 5.0f * i});
      placer->fruitData.push_back({fruitLevels[i], &spot->transform()});
    }
    auto* beetleSpot = eng::GameObject::create("BeetleSpot");
    beetleSpot->transform().setPosition({0, 0, 42});
    placer->insectData.push_back({LevelType::Level6, &beetleSpot->transform()});

    gateAt(48, game::Gates::upGradeGate);
    gateAt(53, game::Gates::upGradeGate);
    gateAt(58, game::Gates::DownGradeGate);
    food("LastBerry", 3, {0, 0, 63});

    auto* stairs = eng::GameObject::create("Stairs");
    for (int level = 1; level <= 5; ++level) {
      steps.push_back(food("Step" + std::to_string(level), level, {0, 0, 70.0f + 3.0f * level}, Type::onEndPoint,
                           &stairs->transform()));
      steps.back()->gameObject().addComponent<game::EndPointCollectable>();
    }
  });
  beetle = eng::findObjectOfType<Collectable>();  // the placer's first copy is the beetle
  ASSERT_NE(beetle, nullptr);
  ASSERT_EQ(beetle->levelCount, 6);
  ASSERT_EQ(state(), game::GameState::Home);
  EXPECT_EQ(wallet->Coins(), 15);

  game::GameController::changeGameState.invoke(game::GameState::Gameplay);
  for (int frame = 0; frame < 60 * 12 && state() != game::GameState::Complete; ++frame)
    eng::engine().step(1.0 / 60);
  ASSERT_EQ(state(), game::GameState::Complete);
  settle(1.0);

  // Four level-1 meals made level 2; two more filled half the bar, the beetle took a quarter;
  // up, up, down gave 3; the last berry brought the bar back to a half.
  EXPECT_EQ(player->currentLevelCount, 3);
  EXPECT_FLOAT_EQ(bar(), 0.5f);
  EXPECT_TRUE(beetle->gameObject().activeSelf());
  // Steps 1 to 3 paid a coin each; step 4 ended the level; step 5 was never reached.
  EXPECT_EQ(wallet->Coins(), 15 + 3);
  EXPECT_TRUE(steps[3]->triggered);
  EXPECT_FALSE(steps[4]->triggered);
  EXPECT_FALSE(mover->isMoving() && !mover->isPaused());
  EXPECT_EQ(heard("hitBiggerInsect"), 1);
  EXPECT_EQ(heard("upGrade"), 2);
}

}  // namespace
}  // namespace interact_test
