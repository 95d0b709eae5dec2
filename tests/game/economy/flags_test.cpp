/*
 * Follows a catch from the bump to the turned flag: the catch is saved under the insect's index,
 * the flag with the same index changes material, and a cut scene holds the chase meanwhile. The
 * scene is built anew on each load, so only the saved preferences carry a catch across. Insects
 * and flags are matched by index alone, which makes the order of children under the two managers
 * matter. Further tests cover the arrow to the insect of the character's level and the shrinking
 * of sphere colliders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_log.h"
#include "engine/camera/virtual_camera.h"
#include "game/economy/flag_id.h"
#include "game/economy/flag_id_manager.h"
#include "game/economy/insect_id.h"
#include "game/economy/insect_id_manager.h"
#include "game/interact/trigger_check.h"
#include "game/openworld/arrow_detector.h"
#include "game/openworld/move_toward_player.h"
#include "game/interact/interact_scene.h"

namespace interact_test {
namespace {

using game::FlagID;
using game::FlagIdManager;
using game::InsectID;
using game::InsectIdManager;

// The two looks of a flag. They must differ, because the tests tell a free flag from a caught one
// by comparing materials.
const game::Material kFree{"Red", {0.9f, 0.1f, 0.1f, 1}};
const game::Material kCaught{"Green", {0.1f, 0.9f, 0.1f, 1}};

// An open-world area: hunted insects under their manager, the flags under theirs, the arrow,
// the cut-scene camera and two chasing wanderers of the character.
class FlagsTest : public InteractScene {
 protected:
  // Used for insects and flags alike, so each index from 0 to 3 has both, and a higher one such as
  // 7 has neither.
  static constexpr int kInsects = 4;

  void build(const std::vector<int>& arrowLevels = {}) {
    if (auto* sound = eng::GameObject::find("Sound"))
      sound->getComponent<Sound>()->areaWinSound = {"areaWinSound"};
    // The builder runs again on a reload, and pointers to the previous scene's objects must not
    // stay in the list.
    wanderers.clear();
    auto* hunted = eng::GameObject::create("Hunted");
    insects = hunted->addComponent<InsectIdManager>();
    // Entry i is the character level at which the arrow should point to insect i. The list may be
    // longer than the row of insects, which one arrow case uses.
    insects->HaveTheseNumbers = arrowLevels;
    for (int i = 0; i < kInsects; ++i) {
      Collectable* c = food("Wanderer" + std::to_string(i), 1 + i, {static_cast<float>(i) * 5, 0, 20}, Collectable::CollectionType::onGround,
                            &hunted->transform());
      c->gameObject().addComponent<InsectID>();
      wanderers.push_back(&c->gameObject());
    }
    auto* flagRoot = eng::GameObject::create("Flags");
    flags = flagRoot->addComponent<FlagIdManager>();
    for (int i = 0; i < kInsects; ++i) {
      auto* flag = eng::GameObject::create("Flag" + std::to_string(i), &flagRoot->transform());
      flag->transform().setPosition({static_cast<float>(i) * 5, 0, 40});
      auto* f = flag->addComponent<FlagID>();
      f->r_material = kFree;
      f->g_material = kCaught;
      // The cloth has to be created before the pole: a caught flag plays the tween of its first
      // child.
      auto* cloth = eng::GameObject::create("Cloth", &flag->transform());
      auto* wave = cloth->addComponent<eng::DesignedTween>();
      wave->id = "Wave";
      wave->property = eng::DesignedTween::Property::PunchScale;
      wave->duration = 0.2;
      // Without this the tween could start by itself, and the play count would no longer show
      // whether the flag had started it.
      wave->autoPlay = false;
      cloth->addComponent<game::MeshRenderer>();
      // The second renderer of the flag. The looks helper expects exactly two, so adding or
      // dropping one here means changing it too.
      eng::GameObject::create("Pole", &flag->transform())->addComponent<game::MeshRenderer>();
    }
    arrow = eng::GameObject::create("Arrow")->addComponent<game::ArrowDetector>();
    auto* camGo = eng::GameObject::create("CutSceneCamera");
    cutScene = camGo->addComponent<eng::VirtualCamera>();
    // Starts switched off, so finding it active later proves that the cut scene turned it on.
    camGo->setActive(false);
    player->cutSceneCamera = cutScene;
    effect = eng::GameObject::createTemplate("AreaWin");
    player->areaWinParticle = effect;
    player->areaWinParticleSpawnPoint = &eng::GameObject::create("AreaWinSpot")->transform();
    // Emptied first so that the list holds just the two chasers made below, whatever the base
    // scene put there.
    player->moveScript.clear();
    for (int i = 0; i < 2; ++i)
      player->moveScript.emplace_back(
          eng::GameObject::create("Chaser" + std::to_string(i))->addComponent<game::MoveTowardPlayer>());
  }

  void loadArea(int startCount, const std::vector<int>& arrowLevels = {}) {
    // The levels are captured by value because reload runs this builder again after loadArea has
    // returned.
    load(startCount, [this, arrowLevels] { build(arrowLevels); });
  }
  void reload() {
    eng::SceneManager::loadSceneNow(1);
    eng::engine().step(1.0 / 60);
  }

  // The index is not checked, so i must be below the number of indexed insects. Ask again after a
  // reload, since the old pointers belong to the previous scene.
  [[nodiscard]] InsectID* insect(int i) const { return InsectIdManager::insectIds.get()[static_cast<size_t>(i)].get(); }
  [[nodiscard]] FlagID* flag(int i) const { return flags->ids[static_cast<size_t>(i)].get(); }
  // True only when both renderers carry the material. A flag that has turned halfway matches
  // neither look, so it fails whichever one a test expects.
  [[nodiscard]] static bool looks(const FlagID& f, const game::Material& m) {
    for (const auto& r : f.material)
      if (!r || r->material != m) return false;
    return f.material.size() == 2;
  }
  // One disabled chaser is enough for false. An empty list would count as chasing, which is why
  // build adds two.
  [[nodiscard]] bool chasing() const {
    for (const auto& m : player->moveScript)
      if (!m->enabled()) return false;
    return true;
  }
  [[nodiscard]] static int effects() {
    int n = 0;
    eng::forEachObject([&](eng::GameObject& go) { n += go.name() == "AreaWin"; }, true);
    return n;
  }

  std::vector<eng::GameObject*> wanderers;
  InsectIdManager* insects = nullptr;
  FlagIdManager* flags = nullptr;
  game::ArrowDetector* arrow = nullptr;
  eng::VirtualCamera* cutScene = nullptr;
  eng::GameObject* effect = nullptr;
};

TEST_F(FlagsTest, InsectsAndFlagsAreIndexedInHierarchyOrder) {
  // Created outside the "Hunted" root, so that an insect without a manager is covered next to the
  // four indexed ones.
  InsectID* stray = nullptr;
  load(3, [&] {
    build();
    stray = eng::GameObject::create("Stray")->addComponent<InsectID>();
  });
  ASSERT_EQ(InsectIdManager::insectIds.get().size(), static_cast<size_t>(kInsects));
  ASSERT_EQ(flags->ids.size(), static_cast<size_t>(kInsects));
  for (int i = 0; i < kInsects; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(insect(i)->insectID, i);
    EXPECT_EQ(insect(i)->gameObject().name(), "Wanderer" + std::to_string(i));
    EXPECT_EQ(flag(i)->insectID, i);
    EXPECT_EQ(flags->ReturnID(flag(i)), i);
    EXPECT_TRUE(looks(*flag(i), kFree));
  }
  // Outside every manager: no index, read as free, so it stays in the world.
  EXPECT_EQ(stray->insectID, -1);
  EXPECT_EQ(insects->ReturnID(stray), -1);
  EXPECT_EQ(insects->id, -1);
  EXPECT_TRUE(stray->gameObject().activeSelf());
  EXPECT_EQ(InsectIdManager::Instance(), insects);
  EXPECT_EQ(FlagIdManager::Instance(), flags);
}

TEST_F(FlagsTest, ACaughtInsectStaysCaughtAcrossSceneLoads) {
  loadArea(5);
  player->openWorldCheck = true;
  Collectable* prey = insect(2)->getComponent<Collectable>();
  prey->onTriggerEnter(*playerCollider);
  EXPECT_EQ(eng::Prefs::getInt("Insect_2_Selected"), 1);
  EXPECT_FALSE(prey->gameObject().activeSelf());

  // Everything in the scene is rebuilt here, so the hidden insect 2 and its turned flag can only
  // come from the saved key.
  reload();
  ASSERT_NE(insects, nullptr);
  for (int i = 0; i < kInsects; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(insect(i)->gameObject().activeSelf(), i != 2);
    EXPECT_TRUE(looks(*flag(i), i == 2 ? kCaught : kFree));
    // Only the caught flag plays its first child's tween.
    EXPECT_EQ(tweenPlays(&flag(i)->transform().children().front()->gameObject(), "Wave"), i == 2 ? 1 : 0);
  }
}

struct ArrowCase {
  const char* name;
  std::vector<int> levels;  // HaveTheseNumbers
  int currentLevel;
  std::vector<int> caught;
  int target;  // -1: the arrow is hidden
};

// With levels {3, 5, 3, 6} and a character at level 3, indices 0 and 2 both match and the later
// one wins. In the last case the match is at index 4, but the insects end at 3, so the arrow is
// hidden.
TEST_F(FlagsTest, TheArrowPointsAtTheInsectOfTheCharactersLevel) {
  const ArrowCase cases[] = {
      {"one match", {2, 3, 4, 5}, 4, {}, 2},
      {"the later of two matches", {3, 5, 3, 6}, 3, {}, 2},
      {"the match is caught", {2, 3, 4, 5}, 3, {1}, -1},
      {"no match", {2, 3, 4, 5}, 9, {}, -1},
      {"a match past the indexed insects", {9, 9, 9, 9, 6}, 6, {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a clean start, or the catch saved for one would hide an insect in the next.
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    // Saved before the load, because insects read their caught state while the scene comes up.
    for (int i : c.caught) eng::Prefs::setInt("Insect_" + std::to_string(i) + "_Selected", 1);
    loadArea(3, c.levels);
    // Has to be set before SetNumber, which picks the target from the level it finds at that
    // moment.
    player->currentLevel = c.currentLevel;
    insects->SetNumber();
    if (c.target < 0) {
      EXPECT_FALSE(arrow->gameObject().activeSelf());
    } else {
      EXPECT_EQ(insects->reqNumber, c.target);
      EXPECT_TRUE(arrow->gameObject().activeSelf());
      EXPECT_EQ(arrow->target.get(), &insect(c.target)->transform());
    }
  }
}

// Each event is bracketed by a check just before and just after it. Counted from the catch, the
// flag turns between 1.4 and 1.6 s, the camera switches off between 2.9 and 3.1 s, and the chase
// resumes between 3.95 and 4.05 s.
TEST_F(FlagsTest, TheCutSceneTurnsTheFlagAndHoldsTheChaseForFourSeconds) {
  loadArea(5);
  player->openWorldCheck = true;
  // Starts at -1, which is no flag index, so an event that never fires cannot pass for flag 0.
  int turned = -1;
  FlagIdManager::onFlagTurned.subscribe([&](int f) { turned = f; });
  insect(1)->getComponent<Collectable>()->onTriggerEnter(*playerCollider);
  EXPECT_EQ(player->id, 1);
  // At once: the camera looks at flag 1, the wanderers stop chasing.
  EXPECT_TRUE(cutScene->gameObject().activeSelf());
  EXPECT_EQ(cutScene->lookAt.get(), &flag(1)->transform());
  EXPECT_EQ(cutScene->follow.get(), &flag(1)->transform());
  EXPECT_EQ(flags->flagTransform.get(), &flag(1)->transform());
  EXPECT_FALSE(chasing());
  EXPECT_TRUE(looks(*flag(1), kFree));

  eng::engine().runSeconds(1.4, 1.0 / 60);
  EXPECT_TRUE(looks(*flag(1), kFree));
  EXPECT_EQ(heard("areaWinSound"), 0);
  eng::engine().runSeconds(0.2, 1.0 / 60);
  EXPECT_TRUE(looks(*flag(1), kCaught));
  EXPECT_TRUE(looks(*flag(0), kFree));
  EXPECT_EQ(turned, 1);
  EXPECT_EQ(heard("areaWinSound"), 1);
  EXPECT_EQ(effects(), 1);  // the copy of the template

  eng::engine().runSeconds(1.3, 1.0 / 60);  // 2.9 s
  EXPECT_TRUE(cutScene->gameObject().activeSelf());
  eng::engine().runSeconds(0.2, 1.0 / 60);
  EXPECT_FALSE(cutScene->gameObject().activeSelf());
  EXPECT_FALSE(chasing());
  eng::engine().runSeconds(0.85, 1.0 / 60);  // 3.95 s
  EXPECT_FALSE(chasing());
  eng::engine().runSeconds(0.1, 1.0 / 60);
  EXPECT_TRUE(chasing());
}

TEST_F(FlagsTest, TheRealTimeStepsOfTheCutSceneIgnoreTheTimeScale) {
  loadArea(5);
  // At a quarter of normal speed, each run of 1.6 s moves game time by only 0.4 s. The flag still
  // turns within one run, so its delay counts real time.
  eng::Time::setTimeScale(0.25f);
  // Called directly, without a bump, so nothing has saved insect 3 as caught at this point.
  flags->DisableFlag(3);
  player->id = 3;
  eng::engine().runSeconds(1.6, 1.0 / 60);
  EXPECT_TRUE(looks(*flag(3), kFree));  // the flag turns on the saved state: not caught yet
  eng::Prefs::setInt("Insect_3_Selected", 1);
  flags->DisableFlag(3);
  eng::engine().runSeconds(1.6, 1.0 / 60);
  EXPECT_TRUE(looks(*flag(3), kCaught));
  // Game time has moved only 0.8 s: the chase waits for 4 s of it.
  EXPECT_FALSE(chasing());
}

// Index 7 lies past the four flags, so there is nothing to look at or turn. The chase must still
// resume after 4 s, or the wanderers would stand still for good.
TEST_F(FlagsTest, ACatchWithoutAFlagPlaysTheCutSceneWithoutOne) {
  loadArea(5);
  player->id = 7;
  flags->DisableFlag(7);
  EXPECT_EQ(flags->flagTransform.get(), nullptr);
  eng::engine().runSeconds(4.1, 1.0 / 60);
  EXPECT_TRUE(chasing());
  for (int i = 0; i < kInsects; ++i) EXPECT_TRUE(looks(*flag(i), kFree));
}

// The first insect alone decides for all: at count 1 the character only equals it, yet all four
// radii drop from 3 to 2. At count 0 they stay at 3.
TEST_F(FlagsTest, SphereCollidersShrinkOnlyForACharacterAsBigAsTheFirstInsect) {
  struct Case {
    const char* name;
    int count;
    float radius;
  };
  const Case cases[] = {{"smaller than the first insect", 0, 3}, {"as big", 1, 2}, {"bigger", 6, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    // Made anew for each case, since the colliders of the previous one do not outlive the reset.
    std::vector<eng::SphereCollider*> spheres;
    load(3, [&] {
      build();
      for (int i = 0; i < kInsects; ++i) {
        auto* sense = eng::GameObject::create("Sense", &wanderers[static_cast<size_t>(i)]->transform());
        sense->addComponent<game::TriggerCheck>();
        spheres.push_back(sense->addComponent<eng::SphereCollider>());
        spheres.back()->radius = 3;
      }
    });
    // Set before Try, which compares this count with the first insect when it is called.
    player->currentLevelCount = c.count;
    insects->Try();
    EXPECT_EQ(insects->aiCollider.size(), static_cast<size_t>(kInsects));
    for (auto* s : spheres) EXPECT_FLOAT_EQ(s->radius, c.radius);
  }
}

}  // namespace
}  // namespace interact_test
