// The main scene as the content builds it: every manager wired, the saved stage built from its
// data at the designed places, and the lizard variant's level objects made harmless.
#include "content/scene_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/content_loader.h"
#include "content/level_templates.h"
#include "content/scene_objects.h"
#include "engine/engine.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/path/path_mover.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "game/character/character_controller.h"
#include "game/character/input_controller.h"
#include "game/character/player_invisible.h"
#include "game/character/player_speed_booster.h"
#include "game/character/upgrade_char_detect_area.h"
#include "game/character/upgrade_char_open_world.h"
#include "game/character/upgrade_character_on_gate.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/levelprogression.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"
#include "game/interact/collectable.h"
#include "game/interact/gate.h"

namespace {

using VANTORIX::InteractSyetem::Collectable;

// Every test starts and ends with an empty engine and cleared preferences. Both are shared by the
// whole process, so a stage index or setting left by one test would otherwise steer the next. The
// tests take their expected values from content_, the same object the scenes are registered with,
// so a change to the shipped data moves both sides together.
class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    eng::Prefs::store().clear();
    auto r = content::loadContentDir(INSECTS_DATA_DIR);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use content_
    // without checking it. TearDown still runs.
    ASSERT_TRUE(r.ok()) << r.error;
    content_ = std::make_shared<content::Content>(*r.content);
    // Registration has to come before load(), which asks for a scene by its name alone.
    content::registerScenes(content_);
  }
  void TearDown() override {
    eng::engine().reset();
    eng::Prefs::store().clear();
  }
  // Loads the scene at once and then runs one frame of 1/60 s, so the tests see the scene after
  // its first update and not straight after it was built. References taken into the old scene must
  // not be used after this call.
  void load(const char* scene) {
    eng::SceneManager::loadSceneNow(scene);
    eng::engine().step(1.0 / 60);
  }
  // Dereferences the instance unchecked, so it may be called only after load().
  // HubAndManagersAreWired asserts the instance itself before its first use.
  static game::ReferenceManager& hub() { return *game::ReferenceManager::Instance(); }

  std::shared_ptr<content::Content> content_;
};

TEST_F(MainSceneTest, HubAndManagersAreWired) {
  load("InsectScene");
  ASSERT_NE(game::ReferenceManager::Instance(), nullptr);
  ASSERT_TRUE(hub().characterController);
  ASSERT_TRUE(hub().uIManager);
  ASSERT_TRUE(hub().levelManager);
  ASSERT_TRUE(hub().levelprogression);
  EXPECT_EQ(eng::SceneManager::activeScene().buildIndex, content::objects::kInsectSceneIndex);
  EXPECT_EQ(game::GameController::gameState.get(), game::GameState::Home);

  auto& c = *hub().characterController;
  EXPECT_TRUE(c.compareTag("Player"));
  ASSERT_EQ(c.insects.size(), 35u);
  // Levels count from 1 and the list from 0, so entry 0 must hold level 1 and entry 34 level 35.
  // The lookup of the current insect below relies on this.
  for (size_t i = 0; i < c.insects.size(); ++i) EXPECT_EQ(c.insects[i].level, static_cast<int>(i) + 1);
  EXPECT_EQ(c.currentLevelCount, content_->start.evolutionCount);
  // The starting count is a level, hence the minus one: a count of 3 would mean insects[2].
  // Comparing pointers proves it is that very entry and not an equal one.
  EXPECT_EQ(c.currentInsect.get(), c.insects[static_cast<size_t>(content_->start.evolutionCount - 1)].insect.get());
  EXPECT_GE(c.behaviours.size(), 3u);
  EXPECT_EQ(c.uIManager.get(), hub().uIManager.get());
  EXPECT_FLOAT_EQ(hub().uIManager->progressionBar->fillAmount(), 0);

  auto* panel = eng::GameObject::find(content::objects::kInputPanel);
  ASSERT_NE(panel, nullptr);
  auto* input = panel->getComponent<game::InputController>();
  ASSERT_NE(input, nullptr);
  EXPECT_FLOAT_EQ(input->Scenctivity, content_->start.inputFollow);
  EXPECT_EQ(input->Horizonal_Input, "Horizontal");

  // Settings: first-run values written, the button opens the panel.
  EXPECT_EQ(eng::Prefs::getInt("Vibrate"), 1);
  EXPECT_EQ(eng::Prefs::getInt("SFX"), 1);
  auto* settings = eng::GameObject::find("SettingsButton");
  ASSERT_NE(settings, nullptr);
  // The closed panel is recognised by find returning null, and the same call must return it after
  // the click.
  EXPECT_EQ(eng::GameObject::find("SettingsPanel"), nullptr) << "closed at first";
  EXPECT_TRUE(settings->getComponent<eng::Button>()->click());
  EXPECT_NE(eng::GameObject::find("SettingsPanel"), nullptr);

  // Tap to play starts the run at the first-run speed.
  hub().uIManager->TapToPlay();
  EXPECT_FLOAT_EQ(c.splineMove->speed, content_->start.speed);
  EXPECT_TRUE(c.splineMove->isMoving());
}

TEST_F(MainSceneTest, SavedStageIsBuiltFromItsData) {
  // The index is saved under the scene's own name, and it has to be written before load(), because
  // the scene chooses its stage while it is being built.
  for (int index : {0, 4}) {
    SCOPED_TRACE("stage index " + std::to_string(index));
    eng::Prefs::setInt("InsectScene", index);
    load("InsectScene");
    const content::StageDef& stage = content_->stages[static_cast<size_t>(index)];
    game::LevelManager& lm = *hub().levelManager;
    ASSERT_EQ(lm.levels.size(), content_->stages.size());
    EXPECT_EQ(lm.levelNo, index);
    ASSERT_TRUE(lm.loadlevel);
    ASSERT_TRUE(lm.currentLevel.path);
    // The character must follow the very path object of the current level; a path of the same
    // shape from elsewhere would not do.
    EXPECT_EQ(hub().characterController->splineMove->path.get(), lm.currentLevel.path.get());

    const eng::WaypointPath& path = *lm.currentLevel.path;
    int food = 0, steps = 0;
    for (Collectable* c : eng::findObjectsOfType<Collectable>()) {
      // End-point steps are Collectables too, but they come from stage.endPoint.steps and not from
      // the insect or fruit lists, so the placement check below would refuse them. They are
      // counted apart and only need their two markers.
      if (c->collectionType == Collectable::CollectionType::onEndPoint) {
        ++steps;
        EXPECT_TRUE(c->x1Point && c->x2Point) << "end-point steps need their markers";
        continue;
      }
      ++food;
      // Every spawned insect or fruit stands where a placement of its level puts it.
      bool placed = false;
      // One match in either list is enough. The total compared after the loop then shows whether
      // objects are missing or left over.
      for (const auto* list : {&stage.insects, &stage.fruit})
        for (const auto& p : *list) {
          // The wanted position is worked out on the path the scene built, so a path that differs
          // from the one used for placing would show up here as well.
          eng::Vec3 want = content::poseOnPath(path, p.at, p.side).position;
          eng::Vec3 got = c->transform().position();
          // Place and level must agree in the same entry: for a placement of level 3, an object
          // 0.005 away with count 3 passes, while one at the same spot with count 2 does not.
          if (static_cast<int>(p.level) == c->levelCount && (want - got).magnitude() < 0.01f) placed = true;
        }
      EXPECT_TRUE(placed) << c->gameObject().name();
    }
    EXPECT_EQ(food, static_cast<int>(stage.insects.size() + stage.fruit.size()));
    EXPECT_EQ(steps, static_cast<int>(stage.endPoint.steps.size()));
    EXPECT_EQ(eng::findObjectsOfType<game::Gate>().size(), stage.gates.size());
    EXPECT_NE(eng::GameObject::findWithTag("FillerEndPoint"), nullptr);
    ASSERT_TRUE(lm.endPoint);
    // The end point object must exist at either index, but it may be active only from
    // kFirstStageWithEndPoint on. An index equal to that constant already counts as having one.
    EXPECT_EQ(lm.endPoint->gameObject().activeSelf(), index >= game::LevelManager::kFirstStageWithEndPoint);
  }
}

TEST_F(MainSceneTest, StagePowerUpsStandWhereTheDataPutsThemAndKnowTheStagesHurdles) {
  for (int index : {0, 4}) {
    SCOPED_TRACE("stage index " + std::to_string(index));
    eng::Prefs::setInt("InsectScene", index);
    load("InsectScene");
    const content::StageDef& stage = content_->stages[static_cast<size_t>(index)];
    // This refers into the live scene, so it is taken afresh after each load; the next load
    // destroys the path behind it.
    const eng::WaypointPath& path = *hub().levelManager->currentLevel.path;
    auto boosters = eng::findObjectsOfType<VANTORIX::CharacterController3::PlayerSpeedBooster>();
    auto gates = eng::findObjectsOfType<VANTORIX::CharacterController3::UpgradeCharacterOnGate>();
    ASSERT_EQ(boosters.size(), stage.boosters.size());
    ASSERT_EQ(gates.size(), stage.upgradeGates.size());
    // Counted by tag in the loaded scene, which gives the number that every booster's own hurdle
    // list must match.
    const size_t hurdles = eng::GameObject::findGameObjectsWithTag("Hurdles").size();
    for (size_t i = 0; i < boosters.size(); ++i) {
      eng::Vec3 want = path.pointAt(stage.boosters[i].at);
      // Boosters are paired with the data by index, so they must be found in the order the data
      // lists them. The wanted point is on the path itself, and a gap of less than one unit is
      // accepted, much looser than the 0.01 used for food.
      EXPECT_LT((boosters[i]->transform().position() - want).magnitude(), 1.0f);
      // The live hurdles of this stage, not those of its template.
      ASSERT_EQ(boosters[i]->hurdleObjects.levelhurdelObjects.size(), hurdles);
      // A matching count alone would not show whose hurdles these are, so each reference must also
      // be set and belong to a live object.
      for (const auto& h : boosters[i]->hurdleObjects.levelhurdelObjects) EXPECT_TRUE(h && h->isLive());
    }
    for (auto* g : gates) EXPECT_TRUE(g->gate_Panel && g->gate_Panel->activeSelf());
    EXPECT_TRUE(hub().characterController->playerBoostpar);
    EXPECT_TRUE(hub().characterController->playerBoostpar_SpawnPoint);
  }
}

// Both main scenes' open worlds hold the power-up points where the data puts them, each offer's
// panel hidden until its point is touched, and the level-up's refusal closing its panels.
TEST_F(MainSceneTest, TheOpenWorldHoldsItsPowerUpPointsWhereTheDataPutsThem) {
  using namespace VANTORIX::CharacterController3;
  const content::OpenWorldDef& d = content_->openWorld;
  // With an empty list the loops below would run zero times and pass without checking anything.
  ASSERT_FALSE(d.invisibility.empty() || d.catchArea.empty() || d.levelUp.empty()) << "the shipped data has each";
  for (const char* scene : {"InsectScene", "LizardScene"}) {
    SCOPED_TRACE(scene);
    load(scene);
    auto* cc = hub().characterController.get();
    ASSERT_TRUE(cc->openWorldEnv);
    eng::Transform* area = &cc->openWorldEnv->transform();
    // The data gives x and z relative to the area's origin, with height 0 above it. With the area
    // at (100, 0, 50), a point of x 3 and z -2 must stand at (103, 0, 48). The point must also be
    // a child of the area, so that it moves and hides with it, and carry a trigger sphere.
    auto placedAt = [&](eng::Behaviour& b, content::GroundPoint p) {
      EXPECT_TRUE(b.transform().isChildOf(*area));
      const eng::Vec3 want = area->position() + eng::Vec3{p.x, 0, p.z};
      EXPECT_LT((b.transform().position() - want).magnitude(), 1e-3f);
      EXPECT_TRUE(b.getComponent<eng::SphereCollider>() && b.getComponent<eng::SphereCollider>()->isTrigger);
    };
    // Passing true takes in inactive objects as well, so the points are found even while the open
    // world is hidden.
    auto hide = eng::findObjectsOfType<PlayerInvisible>(true);
    auto catchArea = eng::findObjectsOfType<UpgradeCharDetectArea>(true);
    auto levelUp = eng::findObjectsOfType<UpgradeCharOpenWorld>(true);
    // The loops below index the found objects and the data with the same i, so the sizes are
    // asserted first to keep both in range.
    ASSERT_EQ(hide.size(), d.invisibility.size());
    ASSERT_EQ(catchArea.size(), d.catchArea.size());
    ASSERT_EQ(levelUp.size(), d.levelUp.size());
    for (size_t i = 0; i < hide.size(); ++i) placedAt(*hide[i], d.invisibility[i]);
    for (size_t i = 0; i < catchArea.size(); ++i) {
      placedAt(*catchArea[i], d.catchArea[i]);
      eng::GameObject* panel = catchArea[i]->upgradeCharDetectAreaPanel.get();
      ASSERT_TRUE(panel);
      EXPECT_FALSE(panel->activeSelf()) << "shown only once the point is touched";
      EXPECT_TRUE(panel->transform().find(content::objects::kCatchAreaYesButton));
      EXPECT_TRUE(panel->transform().find(content::objects::kCatchAreaNoButton));
    }
    for (size_t i = 0; i < levelUp.size(); ++i) {
      placedAt(*levelUp[i], d.levelUp[i]);
      ASSERT_TRUE(levelUp[i]->upgradeCharPanel && levelUp[i]->rewardRange);
      EXPECT_FALSE(levelUp[i]->upgradeCharPanel->activeSelf());
      eng::Transform* no = levelUp[i]->upgradeCharPanel->transform().find(content::objects::kLevelUpNoThanksButton);
      ASSERT_TRUE(no);
      // Its refusal is the character's: pressing it closes the panels.
      levelUp[i]->upgradeCharPanel->setActive(true);
      // Stands in for the player touching the point: the button closes the panels of whichever
      // point the character holds here. Without this line the click would not be tied to the point
      // being checked.
      cc->panelsToDeactivate = levelUp[i];
      EXPECT_TRUE(no->gameObject().getComponent<eng::Button>()->click());
      EXPECT_FALSE(levelUp[i]->upgradeCharPanel->activeSelf());
      EXPECT_FALSE(levelUp[i]->rewardRange->activeSelf());
    }
  }
}

// The area's ground box is its floor: a floor plane through the same top is left out of the bake,
// which must make the very mesh the plane and the box together made.
TEST_F(MainSceneTest, TheOpenWorldGroundIsTheNavigationFloor) {
  load("InsectScene");
  auto* cc = hub().characterController.get();
  ASSERT_TRUE(cc && cc->openWorldEnv);
  eng::GameObject* env = cc->openWorldEnv.get();
  auto* surface = env->getComponent<eng::NavMeshSurface>();
  ASSERT_TRUE(surface);
  EXPECT_FALSE(surface->floor) << "the ground box is the floor";
  env->setActive(true);  // its colliders count only while the area shows
  // What one bake produced, flattened so that two bakes can be compared with a plain vector
  // comparison.
  struct Mesh {
    int polygons = 0;
    std::vector<float> samples;  // x, y, z of each point placed on the mesh, or a miss
  };
  const content::OpenWorldDef& d = content_->openWorld;
  const eng::Vec3 mid = env->transform().position();
  // Bakes with the given floor setting and probes the result over a grid. It changes
  // surface->floor and leaves it changed, so the order of the calls matters.
  auto bake = [&](bool floor) {
    // Drops earlier bakes first, so that the second call builds its own mesh and does not get the
    // first one back.
    eng::NavMeshSurface::forgetBakes();
    surface->floor = floor;
    Mesh m;
    EXPECT_TRUE(surface->bake());
    m.polygons = surface->polygonCount();
    // Room for 64 corners, reused for each path; only the first cornerCount entries belong to the
    // current one.
    std::vector<eng::Vec3> corners(64);
    // Steps of 0.05 across the full width and depth give about 21 by 21 probes. Rounding may gain
    // or lose the last step, but both bakes run the same additions and so probe identical points.
    for (float fx = -0.5f; fx <= 0.5f; fx += 0.05f)
      for (float fz = -0.5f; fz <= 0.5f; fz += 0.05f) {
        const eng::Vec3 p = mid + eng::Vec3{fx * d.width, 0, fz * d.depth};
        eng::Vec3 on;
        // A hit within 1 unit adds three numbers and a miss adds one, -1e9, so a point on one mesh
        // but off the other cannot compare equal.
        if (surface->samplePosition(p, 1.0f, on))
          m.samples.insert(m.samples.end(), {on.x, on.y, on.z});
        else
          m.samples.push_back(-1e9f);
        // The path is asked for even when the point missed the mesh, so unreachable points are
        // compared too. A hit with a path of two corners adds 3 + 1 + 4 = 8 numbers; corner
        // heights are left out.
        const eng::NavPathResult r = surface->calculatePath(mid, p, corners);
        m.samples.push_back(static_cast<float>(r.cornerCount));
        for (int i = 0; i < r.cornerCount; ++i)
          m.samples.insert(m.samples.end(), {corners[static_cast<size_t>(i)].x, corners[static_cast<size_t>(i)].z});
      }
    return m;
  };
  // The bake without the plane runs last, which leaves surface->floor false, as the scene had it.
  const Mesh withPlane = bake(true), without = bake(false);
  // Two empty meshes would be equal, so the comparison says something only if there are polygons.
  EXPECT_GT(without.polygons, 0);
  EXPECT_EQ(withPlane.polygons, without.polygons);
  EXPECT_TRUE(withPlane.samples == without.samples) << "the mesh differs without the floor plane";
  // Keeps the meshes baked here from being reused by a later test.
  eng::NavMeshSurface::forgetBakes();
}

TEST_F(MainSceneTest, LizardVariantMakesEveryLevelObjectHarmless) {
  load("LizardScene");
  EXPECT_EQ(eng::SceneManager::activeScene().name, "LizardScene");
  EXPECT_TRUE(hub().uIManager->isLizardScene);
  auto all = eng::findObjectsOfType<Collectable>();
  // An empty list would let the loop below pass without a single check.
  ASSERT_FALSE(all.empty());
  for (Collectable* c : all) {
    EXPECT_TRUE(c->isLizardScene);
    EXPECT_EQ(c->levelCount, 1) << "in the lizard scene everything counts as level 1";
  }
  // The lizard templates are registered under their own prefix beside the ordinary ones and do not
  // replace them, so stage 0 must be found under both names.
  EXPECT_TRUE(eng::Resources::has("Lizard/" + content_->resourcePath + "0"));
  EXPECT_TRUE(eng::Resources::has(content_->resourcePath + "0"));
}

// Every load destroys the old scene and builds the new one; nothing may pile up across loads:
// not objects (templates included), not routines, not subscriptions to class-wide events.
TEST_F(MainSceneTest, ReloadsKeepObjectRoutineAndSubscriberCountsFlat) {
  // All four are compared exactly, which works only between two moments when the same scene is
  // loaded.
  struct Counts {
    size_t objects, routines, subscriptions, resources;
  };
  auto counts = [] {
    return Counts{eng::engine().objectCount(), eng::engine().routineCount(), eng::detail::classWideLiveEntries(),
                  eng::Resources::names().size()};
  };
  // The race and the train too: every scene the game opens, over and after the others.
  auto reload = [this](int i) {
    // Train stands twice in a row so that a scene is also loaded straight over itself, and
    // InsectScene is entered from both Race and Train.
    static constexpr const char* kCycle[] = {"InsectScene", "Race", "InsectScene", "LizardScene", "Train", "Train"};
    load(kCycle[i % 6]);
  };
  // Four full rounds of six. The last index, 23, gives 23 % 6 = 5, which is Train; the long loop
  // ends at 299 % 6 = 5, the same scene, so the counts can be compared.
  for (int i = 0; i < 24; ++i) reload(i);  // warm-up, ending where the loop below ends
  const Counts warm = counts();
  // Stale subscriptions are dropped in batches, so what the events hold goes up and down; it must
  // not climb.
  size_t heldEarly = 0, heldLate = 0;
  // Fifty rounds. The highest number of held entries is kept separately for loads 0 to 99 and for
  // loads 100 to 299.
  for (int i = 0; i < 300; ++i) {
    reload(i);
    (i < 100 ? heldEarly : heldLate) = std::max(i < 100 ? heldEarly : heldLate, eng::detail::classWideHeldEntries());
  }
  const Counts after = counts();
  EXPECT_EQ(after.objects, warm.objects);
  EXPECT_EQ(after.routines, warm.routines);
  EXPECT_EQ(after.subscriptions, warm.subscriptions);
  EXPECT_EQ(after.resources, warm.resources);
  // Peaks are compared, not last values, because a single reading depends on where in a batch it
  // falls. A leak would push the later peak above the earlier one.
  EXPECT_LE(heldLate, heldEarly);
}

}  // namespace
