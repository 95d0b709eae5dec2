#include "game/ads/mediation_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/host/host_bridge.h"

namespace game {
namespace {

class MediationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    eng::SceneManager::registerScene(1, "InsectScene", [] {
      eng::GameObject::create("Ads")->addComponent<MediationManager>();
    });
    auto& host = eng::HostBridge::simulated();
    host.addRewardedRequest("showReward");
    host.setRewardTarget("Ads");
    host.rewardAfter(0.2);
  }
  void TearDown() override { eng::engine().reset(); }
  static void seconds(double t) { eng::engine().runSeconds(t, 1.0 / 60.0); }
};

TEST_F(MediationManagerTest, ARewardRunsOnlyTheLatestPendingCallbackOnce) {
  eng::SceneManager::loadSceneNow(1);
  ASSERT_NE(MediationManager::Instance(), nullptr);
  int revive = 0, upgrade = 0;
  eng::HostBridge::simulated().withholdRewards();
  MediationManager::Instance()->Showreardedad([&] { ++revive; });
  eng::HostBridge::simulated().rewardAfter(0.2);
  MediationManager::Instance()->Showreardedad([&] { ++upgrade; });
  seconds(0.5);
  EXPECT_EQ(revive, 0);
  EXPECT_EQ(upgrade, 1);
  // A second reward message without a new request does nothing.
  eng::HostBridge::postMessage("Ads", "OnRewardEarned");
  seconds(0.1);
  EXPECT_EQ(upgrade, 1);
}

TEST_F(MediationManagerTest, ARewardedRequestAsksTheHostBridgeToShowAReward) {
  eng::SceneManager::loadSceneNow(1);
  auto& host = eng::HostBridge::simulated();
  host.clearCalls();
  MediationManager::Instance()->Showreardedad([] {});
  ASSERT_EQ(host.calls().size(), 2u);
  EXPECT_EQ(host.calls()[0].member, "getInstance");
  EXPECT_EQ(host.calls()[0].kind, eng::HostCall::Kind::Static);
  EXPECT_EQ(host.calls()[1].member, "showReward");
  EXPECT_EQ(host.calls()[1].kind, eng::HostCall::Kind::Instance);
}

TEST_F(MediationManagerTest, TheFirstManagerStaysPublishedAcrossAReload) {
  eng::SceneManager::loadSceneNow(1);
  MediationManager* first = MediationManager::Instance();
  eng::SceneManager::loadSceneNow(1);
  EXPECT_EQ(MediationManager::Instance(), first);
}

TEST_F(MediationManagerTest, ACallbackMayAskForTheNextRewardFromInsideTheReward) {
  eng::SceneManager::loadSceneNow(1);
  int second = 0;
  MediationManager::Instance()->Showreardedad(
      [&] { MediationManager::Instance()->Showreardedad([&] { ++second; }); });
  seconds(0.5);
  seconds(0.5);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace game
