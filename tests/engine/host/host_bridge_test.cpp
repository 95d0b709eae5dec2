/*
 * Runs the host bridge against a simulated host that records calls, answers them from a script and
 * sends rewards and messages back into the engine. Calls go out through HostBridge and are read
 * back from the host's record. What comes in reaches objects by name, where Listener components
 * write it to a shared journal. Replies arrive only as frames are stepped, so the tests check the
 * journal both before and after the step. The last test covers the wildcard matching alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_fixture.h"
#include "engine/host/host_bridge.h"

using namespace eng;

namespace {

constexpr double kDt = 1.0 / 60.0;

// Registers a handler under each given name and writes what it hears into a journal.
class Listener : public Behaviour {
 public:
  ENG_COMPONENT(Listener)
  Listener(std::vector<std::string> n, std::vector<std::string>* j) : names(std::move(n)), journal(j) {}
  std::vector<std::string> names;
  std::vector<std::string>* journal = nullptr;
  // Runs after the constructor has filled the names, so handlers exist as soon as the component is
  // added. Each handler keeps its own copy of the name.
  void awake() override {
    for (const std::string& n : names)
      registerMessage(n, [this, n](std::string_view arg) {
        // An entry reads like Panel:OnClosed(skip), and the brackets are left out when the
        // argument is empty.
        journal->push_back(gameObject().name() + ":" + n + (arg.empty() ? "" : "(" + std::string(arg) + ")"));
      });
  }
};

class HostBridgeTest : public EngineTest {
 protected:
  // The base set-up comes first so that the host pointer is taken from the engine state the test
  // will use.
  void SetUp() override {
    EngineTest::SetUp();
    host = &HostBridge::simulated();
  }
  void listen(const char* object, std::vector<std::string> names) {
    GameObject::create(object)->addComponent<Listener>(std::move(names), &heard);
  }
  // Rewarded requests are "showReward" on any class; rewards go to "AdHost".
  void rewardedSetup() {
    host->addRewardedRequest("showReward*");
    host->setRewardTarget("AdHost");
    listen("AdHost", {"OnRewardEarned", "OnClosed"});
    // Listens for the same message under another object name, so a reward sent to every handler
    // would show up in the journal.
    listen("Bystander", {"OnRewardEarned"});
  }
  SimulatedHost* host = nullptr;
  std::vector<std::string> heard;
};

TEST_F(HostBridgeTest, RecordsEveryCallInOrderAndAnswersFromTheScript) {
  // The pattern covers the member name only; the same field on com.host.Other below gets no
  // answer.
  host->setResponse("com.host.Bridge", "splash*", 3);
  host->setHandler("*", "echo", [](const HostCall& c) { return c.args.empty() ? HostValue() : c.args[0]; });

  // A call with no scripted answer returns none but is still recorded.
  EXPECT_TRUE(HostBridge::callStatic("com.host.Bridge", "init", "key-1", true).isNone());
  EXPECT_EQ(HostBridge::getStaticField("com.host.Bridge", "splashCounter").asInt(), 3);
  EXPECT_EQ(HostBridge::callInstance("activity", "echo", 2.5, 7).asFloat(), 2.5f);
  EXPECT_TRUE(HostBridge::getStaticField("com.host.Other", "splashCounter").isNone());

  const auto& calls = host->calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, HostCall::Kind::Static);
  EXPECT_EQ(calls[0].member, "init");
  EXPECT_EQ(calls[0].args, (std::vector<HostValue>{HostValue("key-1"), HostValue(true)}));
  EXPECT_EQ(calls[1].kind, HostCall::Kind::StaticField);
  EXPECT_EQ(calls[2].kind, HostCall::Kind::Instance);
  EXPECT_EQ(calls[2].target, "activity");
  // The 2.5 was passed as a double and compares equal to a float value here.
  EXPECT_EQ(calls[2].args, (std::vector<HostValue>{HostValue(2.5f), HostValue(7)}));
  EXPECT_EQ(calls[3].target, "com.host.Other");
}

TEST_F(HostBridgeTest, RewardReachesOnlyTheNamedObjectsHandlerForThatMessageAfterTheDelay) {
  rewardedSetup();
  host->rewardAfter(1.0);
  HostBridge::callStatic("com.host.Ads", "showRewardedVideo");
  HostBridge::callStatic("com.host.Ads", "showBanner");  // not a rewarded request
  // The two runs stand either side of the one second delay, at 0.9 and 1.1 s.
  engine().runSeconds(0.9, kDt);
  EXPECT_TRUE(heard.empty());
  engine().runSeconds(0.2, kDt);
  EXPECT_EQ(heard, (std::vector<std::string>{"AdHost:OnRewardEarned"}));
  // Five more seconds show that one request pays only once.
  engine().runSeconds(5.0, kDt);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(HostBridgeTest, RewardDelayRunsOnTheChosenClock) {
  struct Case {
    HostClock clock;
    bool arrivesWhileFrozen;
  };
  for (Case c : {Case{HostClock::Game, false}, Case{HostClock::Real, true}}) {
    SCOPED_TRACE(static_cast<int>(c.clock));
    // The reset drops the host's settings and the listeners, so the pointer is fetched again and
    // the set-up repeated for each clock.
    engine().reset();
    heard.clear();
    host = &HostBridge::simulated();
    rewardedSetup();
    host->rewardAfter(0.5, c.clock);
    Time::setTimeScale(0);
    HostBridge::callStatic("ads", "showReward");
    // Two real seconds pass but no game time, so only the real clock gets through the 0.5 s delay.
    engine().runSeconds(2.0, kDt);
    EXPECT_EQ(!heard.empty(), c.arrivesWhileFrozen);
    Time::setTimeScale(1);
    // One second of running game time delivers the held reward, and in the real clock case shows
    // that it does not come twice.
    engine().runSeconds(1.0, kDt);
    EXPECT_EQ(heard, (std::vector<std::string>{"AdHost:OnRewardEarned"}));
  }
}

TEST_F(HostBridgeTest, WithheldRewardNeverArrives) {
  rewardedSetup();
  host->withholdRewards();
  HostBridge::callStatic("ads", "showReward");
  engine().runSeconds(30.0, 0.1);
  EXPECT_TRUE(heard.empty());
  // A withheld reward is not waiting anywhere, although the request itself is on record.
  EXPECT_EQ(host->pendingRewards(), 0);
  EXPECT_TRUE(host->wasCalled("ads", "showReward"));
}

TEST_F(HostBridgeTest, EachAdvertisementRequestRecordsWhatTheProviderDid) {
  rewardedSetup();
  host->addShowRequest("ShowIntersitial");
  struct Case {
    RewardMode mode;
    const char* rewarded;
    const char* shown;
    bool paid;
  };
  // The outcome depends on the mode and on the kind of request. Withhold loses only the reward, so
  // a plain show request still reads as shown, whereas FailToLoad fails both.
  for (Case c : {Case{RewardMode::Reward, "rewarded", "shown", true}, Case{RewardMode::Close, "closed early", "shown", false},
                 Case{RewardMode::FailToLoad, "failed to load", "failed to load", false},
                 Case{RewardMode::Withhold, "no answer", "shown", false}}) {
    SCOPED_TRACE(c.rewarded);
    heard.clear();
    // Emptied for each case so that the indices 0 to 2 below refer to this round's three calls.
    host->clearCalls();
    host->setRewardMode(c.mode);
    HostBridge::callInstance("bridge", "showReward");
    HostBridge::callInstance("bridge", "ShowIntersitial");
    HostBridge::callInstance("bridge", "LoadBanner");
    engine().runSeconds(1.0, 0.1);
    ASSERT_EQ(host->calls().size(), 3u);
    EXPECT_EQ(host->calls()[0].outcome, c.rewarded);
    EXPECT_EQ(host->calls()[1].outcome, c.shown);
    EXPECT_EQ(host->calls()[2].outcome, "") << "not an advertisement request";
    // The journal stays empty in every mode but Reward; closing early sends the reward target
    // nothing, not even OnClosed.
    EXPECT_EQ(!heard.empty(), c.paid);
  }
}

TEST_F(HostBridgeTest, HostMessagesArriveAtTheNextFrameAndOnlyWhereAHandlerWaits) {
  listen("Panel", {"OnClosed"});
  listen("Other", {"OnClosed"});
  HostBridge::postMessage("Panel", "OnClosed", "skip");
  HostBridge::postMessage("Panel", "OnUnknown");
  EXPECT_TRUE(heard.empty());
  // Both messages are queued, including the one nobody handles, since handlers are looked up on
  // delivery.
  EXPECT_EQ(HostBridge::queuedMessages(), 2);
  engine().step(kDt);
  EXPECT_EQ(heard, (std::vector<std::string>{"Panel:OnClosed(skip)"}));

  std::vector<std::string> warnings;
  Debug::setSink([&](LogLevel l, std::string_view s) {
    if (l == LogLevel::Warning) warnings.emplace_back(s);
  });
  HostBridge::postMessage("Nobody", "OnClosed");
  engine().step(kDt);
  // The sink refers to local variables, so it is taken out before they go out of scope.
  Debug::setSink({});
  EXPECT_EQ(heard.size(), 1u);
  ASSERT_EQ(warnings.size(), 1u);
  // The warning has to name the missing object, as that is what tells a wrong name apart from
  // other lost messages.
  EXPECT_NE(warnings[0].find("Nobody"), std::string::npos);
}

TEST_F(HostBridgeTest, ResetDropsPendingRewardsQueuedMessagesAndTheRecord) {
  rewardedSetup();
  host->rewardAfter(1.0);
  HostBridge::callStatic("ads", "showReward");
  HostBridge::postMessage("AdHost", "OnClosed");
  engine().reset();
  EXPECT_TRUE(HostBridge::simulated().calls().empty());
  EXPECT_EQ(HostBridge::simulated().pendingRewards(), 0);
  EXPECT_EQ(HostBridge::queuedMessages(), 0);
  // The old listeners went with the reset, so a new one takes the same name; anything left in the
  // queue would now be heard.
  listen("AdHost", {"OnRewardEarned", "OnClosed"});
  engine().runSeconds(2.0, kDt);
  EXPECT_TRUE(heard.empty());
}

TEST(HostWildcard, Patterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A pattern must cover the whole name, and a star may stand for nothing. For a*b*c on axxbyyc
  // the stars take xx and yy and the c ends the name; axxbyy has no c left to match.
  const Case cases[] = {{"showReward", "showReward", true}, {"showReward", "showRewardX", false},
                        {"show*", "showReward", true},      {"*Reward*", "showRewardedAd", true},
                        {"*", "", true},                    {"a*b*c", "axxbyyc", true},
                        {"a*b*c", "axxbyy", false},         {"", "x", false}};
  for (const Case& c : cases) EXPECT_EQ(SimulatedHost::matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
