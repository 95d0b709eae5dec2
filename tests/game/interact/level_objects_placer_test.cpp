/*
 * Checks how a LevelObjectsPlacer fills a scene from its insect and fruit lists. The fixture
 * builds two small catalogues and a log recorder, and load() turns a test's configure callback
 * into a scene and loads it at once. Spawning has happened by the time load() returns, so tests
 * set fields inside the callback and afterwards look only at the resulting children and the
 * recorded log lines.
 */
#include "game/interact/level_objects_placer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

using game::InsectDataHolder;
using game::LevelObjectsPlacer;
using game::LevelType;

namespace {

class PlacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the sink is set, so lines logged while clearing an earlier test's
    // state don't reach this test's log.
    eng::engine().reset();
    eng::Debug::setSink([this](eng::LogLevel, std::string_view line) { log.emplace_back(line); });
    ant = eng::GameObject::createTemplate("Ant");
    beetle = eng::GameObject::createTemplate("Beetle");
    apple = eng::GameObject::createTemplate("Apple");
    insects = std::make_shared<InsectDataHolder>();
    // Order matters here: Ant comes first, which makes it the fallback for a level type the
    // catalogue lacks.
    insects->insectData = {{ant, LevelType::Level2}, {beetle, LevelType::Level5}};
    fruit = std::make_shared<InsectDataHolder>();
    fruit->insectData = {{apple, LevelType::Level1}};
  }
  void TearDown() override {
    // The sink captures this fixture, so it is replaced before the fixture goes away; doing so
    // ahead of the reset also keeps teardown output out of log.
    eng::Debug::setSink({});
    eng::engine().reset();
  }

  // Builds a scene whose placer gets its fields from `configure`, with spawn points at the given
  // positions (x along the path).
  LevelObjectsPlacer* load(const std::function<void(LevelObjectsPlacer&, std::vector<eng::Transform*>&)>& configure,
                           int points = 4) {
    // configure is captured by reference and lives only as long as the load() call, so the scene
    // has to be built before load() returns.
    eng::SceneManager::registerScene(1, "InsectScene", [&, points] {
      auto* level = eng::GameObject::create("Level");
      std::vector<eng::Transform*> spots;
      for (int i = 0; i < points; ++i) {
        auto* p = eng::GameObject::create("Spot" + std::to_string(i), &level->transform());
        // Spot 2, for example, stands at (2, 0, 20), so a copy's x and z both tell which point it
        // came from.
        p->transform().setPosition({static_cast<float>(i), 0, 10.0f * i});
        p->transform().setEulerAngles({0, 90, 0});
        spots.push_back(&p->transform());
      }
      auto* placerGo = eng::GameObject::create("Placer", &level->transform());
      // The offset makes local and world placement differ: a copy that kept spot 1's z of 10 as a
      // local value would end up at 7.
      placerGo->transform().setPosition({0, 0, -3});
      placer = placerGo->addComponent<LevelObjectsPlacer>();
      placer->dataHolder = insects;
      placer->fruitDataHolder = fruit;
      // Runs after the default catalogues are assigned, so a test can replace them, even with
      // null.
      configure(*placer, spots);
    });
    eng::SceneManager::loadSceneNow(1);
    return placer;
  }

  static std::vector<std::string> childNames(const eng::Transform& t) {
    std::vector<std::string> out;
    for (auto* c : t.children()) out.push_back(c->gameObject().name());
    return out;
  }

  std::vector<std::string> log;
  eng::GameObject *ant = nullptr, *beetle = nullptr, *apple = nullptr;
  std::shared_ptr<InsectDataHolder> insects, fruit;
  LevelObjectsPlacer* placer = nullptr;
};

TEST_F(PlacerTest, SpawnsAtEachPointUnderTheContainerKeepingWorldPlacement) {
  eng::Transform* container = nullptr;
  load([&](LevelObjectsPlacer& p, std::vector<eng::Transform*>& spots) {
    auto* c = eng::GameObject::create("Container");
    c->transform().setPosition({100, 0, 0});
    container = &c->transform();
    p.Insectcontainer = container;
    p.insectData = {{LevelType::Level5, spots[1]}, {LevelType::Level2, spots[2]}};
    p.fruitData = {{LevelType::Level1, spots[3]}};
  });
  // Children follow the order of the placer's lists, insects before fruit, not the order of the
  // catalogue, where Ant precedes Beetle.
  EXPECT_EQ(childNames(*container), (std::vector<std::string>{"Beetle", "Ant", "Apple"}));
  const eng::Transform* beetleCopy = container->getChild(0);
  // With the container at x = 100, a position taken as local would read 101 here.
  EXPECT_NEAR(beetleCopy->position().x, 1, 1e-4);
  EXPECT_NEAR(beetleCopy->position().z, 10, 1e-4);
  EXPECT_NEAR(beetleCopy->eulerAngles().y, 90, 1e-3);
  EXPECT_TRUE(log.empty());
}

TEST_F(PlacerTest, WithoutContainerThePlacerItselfIsTheParent) {
  load([&](LevelObjectsPlacer& p, std::vector<eng::Transform*>& spots) {
    p.insectData = {{LevelType::Level2, spots[0]}};
    p.fruitData = {{LevelType::Level1, spots[1]}};
  });
  EXPECT_EQ(childNames(placer->transform()), (std::vector<std::string>{"Ant", "Apple"}));
  EXPECT_NEAR(placer->transform().getChild(1)->position().z, 10, 1e-4);
}

TEST_F(PlacerTest, UnknownLevelTypeFallsBackToTheFirstCatalogueEntry) {
  load([&](LevelObjectsPlacer& p, std::vector<eng::Transform*>& spots) {
    p.insectData = {{LevelType::Level30, spots[0]}};
    p.fruitData = {{LevelType::Level9, spots[1]}};
  });
  EXPECT_EQ(childNames(placer->transform()), (std::vector<std::string>{"Ant", "Apple"}));
  // An exact match wins over the fallback even when it isn't the first entry.
  EXPECT_EQ(insects->GetObject(LevelType::Level5), beetle);
  // With no entries there is nothing to fall back to, so the lookup gives null.
  EXPECT_EQ(InsectDataHolder{}.GetObject(LevelType::Level1), nullptr);
}

TEST_F(PlacerTest, EachBadEntryIsLoggedAndSkipped) {
  auto emptyCatalogue = std::make_shared<InsectDataHolder>();
  load([&](LevelObjectsPlacer& p, std::vector<eng::Transform*>& spots) {
    p.dataHolder = emptyCatalogue;
    p.fruitDataHolder = nullptr;
    p.insectData = {{LevelType::Level2, nullptr}, {LevelType::Level5, spots[0]}};
    p.fruitData = {{LevelType::Level1, spots[1]}, {LevelType::Level3, nullptr}};
  });
  // Entries lacking both a position and an object log only the missing position, so that check
  // precedes the lookup. A null catalogue is reported just like an empty one.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Spawn position is missing for insect at index 0",
                     "Failed to get insect object for LevelType: Level5",
                     "Failed to get fruit object for LevelType: Level1",
                     "Spawn position is missing for fruit at index 1",
                 }));
  EXPECT_EQ(placer->transform().childCount(), 0);
}

TEST_F(PlacerTest, EmptyInsectListIsReportedAndFruitStillSpawn) {
  load([&](LevelObjectsPlacer& p, std::vector<eng::Transform*>& spots) {
    p.fruitData = {{LevelType::Level1, spots[0]}};
  });
  EXPECT_EQ(log, std::vector<std::string>{"No insect data available to spawn."});
  EXPECT_EQ(childNames(placer->transform()), std::vector<std::string>{"Apple"});
}

TEST_F(PlacerTest, EmptyFruitListIsReported) {
  load([&](LevelObjectsPlacer& p, std::vector<eng::Transform*>& spots) {
    p.insectData = {{LevelType::Level2, spots[0]}};
  });
  EXPECT_EQ(log, std::vector<std::string>{"No fruit data available to spawn."});
}

TEST_F(PlacerTest, SwitchedOffPlacerSpawnsNothing) {
  load([&](LevelObjectsPlacer& p, std::vector<eng::Transform*>& spots) {
    p.spawnObjects = false;
    p.insectData = {{LevelType::Level2, spots[0]}};
  });
  EXPECT_EQ(placer->transform().childCount(), 0);
  // Both "no data" messages are skipped too: fruitData is empty here, yet nothing is logged.
  EXPECT_TRUE(log.empty());
}

}  // namespace
