/*
 * Checks which hub the static instance slot holds while hubs come and go: a second hub in the same
 * scene must not replace the first, a reload must publish the new scene's hub, and without a hub
 * the slot reads as null.
 */
#include "game/flow/reference_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace game {
namespace {

class ReferenceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    eng::SceneManager::registerScene(1, "InsectScene", [this] {
      sceneHub_ = eng::GameObject::create("ReferenceManager")->addComponent<ReferenceManager>();
    });
  }
  void TearDown() override { eng::engine().reset(); }
  ReferenceManager* sceneHub_ = nullptr;
};

TEST_F(ReferenceManagerTest, ASecondHubKeepsTheFirstAndAReloadPublishesTheNewScenesHub) {
  eng::SceneManager::loadSceneNow(1);
  eng::engine().step(1.0 / 60);
  // A Ref reads as empty once its object is destroyed, which is how the test later proves that the
  // old hub is gone.
  eng::Ref<ReferenceManager> first = sceneHub_;
  ASSERT_EQ(ReferenceManager::instance.get(), first);

  eng::GameObject::create("SecondHub")->addComponent<ReferenceManager>();
  eng::engine().step(1.0 / 60);
  EXPECT_EQ(ReferenceManager::instance.get(), first);

  eng::SceneManager::loadScene(1);
  // loadScene() is carried out during this step, unlike loadSceneNow(), so the checks have to come
  // after it.
  eng::engine().step(1.0 / 60);
  ASSERT_FALSE(first);
  ASSERT_NE(ReferenceManager::Instance(), nullptr) << "the slot held a hub of the unloaded scene";
  EXPECT_EQ(ReferenceManager::Instance(), sceneHub_);
}

// No scene is loaded here, so no hub was ever created.
TEST_F(ReferenceManagerTest, NoHubReadsAsEmpty) { EXPECT_EQ(ReferenceManager::Instance(), nullptr); }

}  // namespace
}  // namespace game
