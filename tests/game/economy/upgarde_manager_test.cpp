/*
 * Checks what the upgrade manager does with saved values when a scene loads. A registered builder
 * wires a manager, a character and a path mover, and each test loads that scene after preparing
 * the saved keys it needs. With nothing saved, the manager's own fields become the stored start
 * values; otherwise the saved ones win. Either way the resulting speed must reach the mover.
 */
#include "game/economy/upgarde_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/path/path_mover.h"
#include "engine/prefs/prefs.h"
#include "game/character/character_controller.h"
#include "game/flow/pref_keys.h"

namespace game {
namespace {

// A scene with the upgrade manager ahead of the character, as the main scene orders them.
class UpgardeManagerTest : public ::testing::Test {
 protected:
  // Clears the engine and the saved keys, because a key left by another test would turn a fresh
  // install into a later load.
  void SetUp() override {
    eng::engine().reset();
    eng::Prefs::store().clear();
    eng::SceneManager::registerScene(1, "InsectScene", [this] {
      manager_ = eng::GameObject::create("UpgardeManager")->addComponent<UpgardeManager>();
      manager_->charcterPrice = 25;
      manager_->speed = 6.5f;
      auto* carrier = eng::GameObject::create("Carrier");
      mover_ = carrier->addComponent<eng::PathMover>();
      // Differs from the manager's 6.5, so finding 6.5 on the mover proves that the manager passed
      // it on.
      mover_->speed = 1;
      auto* player = eng::GameObject::create("Player", &carrier->transform());
      auto* cc = player->addComponent<VANTORIX::CharacterController3::CharacterController>();
      cc->splineMove = mover_;
      manager_->characterController = cc;
    });
  }
  void TearDown() override {
    eng::engine().reset();
    eng::Prefs::store().clear();
  }

  UpgardeManager* manager_ = nullptr;
  eng::PathMover* mover_ = nullptr;
};

TEST_F(UpgardeManagerTest, FreshInstallStoresTheScenesSpeedAndPrices) {
  eng::SceneManager::loadSceneNow(1);
  EXPECT_EQ(UpgardeManager::instace.get().get(), manager_);
  EXPECT_EQ(UpgardeManager::StartGame(), 1);
  EXPECT_EQ(UpgardeManager::UpgradeFactorOfCharacter(), 2);
  EXPECT_EQ(UpgardeManager::UpgardePrice(), 25);
  EXPECT_EQ(UpgardeManager::UpgardeCount(), 0);
  EXPECT_FLOAT_EQ(eng::Prefs::getFloat(PrefKeys::Speed("InsectScene")), 6.5f);
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::SpeedLevel("InsectScene")), 1);
  EXPECT_EQ(manager_->speedLevel, 1);
  EXPECT_FLOAT_EQ(mover_->speed, 6.5f);
}

TEST_F(UpgardeManagerTest, LaterLoadsKeepWhatWasSaved) {
  // Marks the first start as done. This and the other keys must be written before the load, which
  // is when the manager reads them.
  eng::Prefs::setInt(PrefKeys::StartGame1, 1);
  eng::Prefs::setInt(PrefKeys::UpgradeFactorOfCharacternew, 5);
  eng::Prefs::setInt(PrefKeys::LevelOfChara("InsectScene"), 4);
  eng::Prefs::setInt(PrefKeys::UpgardePrice, 40);
  eng::Prefs::setInt(PrefKeys::UpgardeCount, 1);
  eng::Prefs::setInt(PrefKeys::SpeedLevel("InsectScene"), 3);
  // Fits speed level 3: two upgrades of 0.15 on top of 6.5. It must override the 6.5 the builder
  // sets.
  eng::Prefs::setFloat(PrefKeys::Speed("InsectScene"), 6.8f);
  eng::SceneManager::loadSceneNow(1);
  EXPECT_EQ(UpgardeManager::UpgradeFactorOfCharacter(), 5);
  EXPECT_EQ(UpgardeManager::UpgardePrice(), 40);
  EXPECT_EQ(UpgardeManager::UpgardeCount(), 1);
  EXPECT_EQ(manager_->speedLevel, 3);
  EXPECT_FLOAT_EQ(manager_->speed, 6.8f);
  EXPECT_FLOAT_EQ(mover_->speed, 6.8f);
}

}  // namespace
}  // namespace game
