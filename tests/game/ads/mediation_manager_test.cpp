/*
 * Runs the advertisement manager against a simulated host bridge that records calls and posts
 * rewards back after a set delay. A request goes from the manager to the bridge, and the reward
 * returns as a message to the object named "Ads", which runs the pending callback. Loading scene 1
 * creates a manager, and the first one stays published even when its scene is replaced, so several
 * tests reload to see how a second copy behaves. Simulated time has to be advanced for rewards to
 * arrive.
 */
#include "game/ads/mediation_manager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/prefs/prefs.h"
#include "game/flow/level_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"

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
    // Rewards are addressed by object name, so this must match the name the scene builder gives
    // the manager's object.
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
  // The first request gets no reward and is still pending when the second one replaces its
  // callback. The single reward, due after 0.2 s, then runs only the second.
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
  // One request makes two bridge calls: a static one to fetch the instance, then the method on
  // that instance.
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
  // The inner request is made while the outer callback is still running. Clearing the pending
  // callback after that call, rather than before it, would wipe out the new one.
  MediationManager::Instance()->Showreardedad(
      [&] { MediationManager::Instance()->Showreardedad([&] { ++second; }); });
  seconds(0.5);
  // The first half second delivers the outer reward, this one the reward requested inside it.
  seconds(0.5);
  EXPECT_EQ(second, 1);
}

// Lists only instance calls, in order, leaving out the static getInstance call that goes with a
// request.
std::vector<std::string> bridgeMethods() {
  std::vector<std::string> out;
  for (const auto& c : eng::HostBridge::simulated().calls())
    if (c.kind == eng::HostCall::Kind::Instance) out.push_back(c.member);
  return out;
}

TEST_F(MediationManagerTest, StartLoadsTheThreeAdvertisementsAndGreets) {
  eng::SceneManager::loadSceneNow(1);
  eng::engine().step(1.0 / 60);
  const std::vector<std::string> expected = {"LoadBanner", "LoadIntersitial", "loadReward", "getgreeting"};
  EXPECT_EQ(bridgeMethods(), expected) << "app-open advertisements are not armed";
  // A reload brings a second manager: it is not published but loads again.
  MediationManager* first = MediationManager::Instance();
  eng::HostBridge::simulated().clearCalls();
  eng::SceneManager::loadSceneNow(1);
  eng::engine().step(1.0 / 60);
  EXPECT_EQ(MediationManager::Instance(), first);
  EXPECT_EQ(bridgeMethods(), expected);
}

TEST_F(MediationManagerTest, AppOpenAdvertisementsOnlyWhenArmedAndPastTheFirstLevel) {
  struct Case {
    int armed, level;
    bool shown;
  };
  // Both conditions are needed: unarmed at level 2 and armed at level 0 each show nothing, and
  // only armed at level 2 does.
  for (Case c : {Case{0, 2, false}, Case{1, 0, false}, Case{1, 2, true}}) {
    SCOPED_TRACE(c.level);
    eng::engine().reset();
    // Called by hand to set the host up again after the reset. The scene registered below then
    // takes the place of the plain one SetUp registers, adding the level objects this test needs.
    SetUp();
    eng::SceneManager::registerScene(1, "InsectScene", [c] {
      eng::GameObject::create("Ads")->addComponent<MediationManager>();
      auto* levels = eng::GameObject::create("Levels")->addComponent<LevelManager>();
      levels->isTesting = true;
      levels->lvl = c.level;
      levels->levels.resize(5);
      eng::GameObject::create("Hub")->addComponent<ReferenceManager>()->levelManager = levels;
    });
    // Set before the scene loads, because the manager decides on loading the app-open
    // advertisement during load and the first step.
    eng::Prefs::setInt(PrefKeys::AppOpenState, c.armed);
    eng::SceneManager::loadSceneNow(1);
    eng::engine().step(1.0 / 60);
    EXPECT_EQ(eng::HostBridge::simulated().wasCalled(std::string(MediationManager::kHostBridgeClass), "LoadAppOpen"),
              c.shown);
    // Drops the calls made at start, so what is recorded from here on comes from the pause
    // notifications alone.
    eng::HostBridge::simulated().clearCalls();
    eng::Application::notifyPause(true);
    EXPECT_TRUE(bridgeMethods().empty()) << "going into pause does nothing";
    eng::Application::notifyPause(false);
    EXPECT_EQ(!bridgeMethods().empty(), c.shown);
  }
}

TEST_F(MediationManagerTest, TheFirstAppStateNotificationArmsAppOpenAdvertisements) {
  eng::SceneManager::loadSceneNow(1);
  eng::engine().step(1.0 / 60);
  MediationManager::AppStateEventNotifier::AppStateChanged.invoke(MediationManager::AppState::Background);
  EXPECT_EQ(MediationManager::OnAppOpenState(), 1);
}

TEST_F(MediationManagerTest, ARewardToTheReloadedCopyStillReachesThePendingCallback) {
  eng::SceneManager::loadSceneNow(1);
  int paid = 0;
  eng::HostBridge::simulated().rewardAfter(1);
  MediationManager::Instance()->Showreardedad([&] { ++paid; });
  // The reward is due after one second, so it is still on its way when the reload happens.
  // Whichever "Ads" object receives it, the callback given to the first manager has to run, and
  // once only.
  eng::SceneManager::loadSceneNow(1);  // a second object named "Ads" now exists
  seconds(1.2);
  EXPECT_EQ(paid, 1);
}

TEST_F(MediationManagerTest, ARewardWhoseOwnerIsGoneRunsNothing) {
  eng::SceneManager::registerScene(2, "Other", [] { eng::GameObject::create("Asker"); });
  eng::SceneManager::loadSceneNow(1);
  eng::SceneManager::loadSceneNow(2);
  eng::Ref<eng::GameObject> asker(eng::GameObject::find("Asker"));
  int paid = 0;
  eng::HostBridge::simulated().rewardAfter(2, eng::HostClock::Real);
  // Scene 2 creates no manager, so this is the one that outlived scene 1. The callback holds a Ref
  // by value, which tests false once the asker is destroyed.
  MediationManager::Instance()->Showreardedad([asker, &paid] {
    if (asker) ++paid;
  });
  eng::SceneManager::loadSceneNow(1);  // the asking scene is unloaded
  seconds(3);
  // Shows that the reward did arrive, so the zero below comes from the callback's own check and
  // not from a reward still waiting.
  EXPECT_EQ(eng::HostBridge::simulated().pendingRewards(), 0);
  EXPECT_EQ(paid, 0);
}

}  // namespace
}  // namespace game
