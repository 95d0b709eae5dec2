#pragma once
// The host used on this machine. It records every call in order, answers from scripted
// responses, and plays the part of an advertisement provider:
//  a call whose method matches a registered rewarded-request pattern (and class pattern, if
//  given) is answered, in Reward mode, by the message `rewardMessage` ("OnRewardEarned" unless
//  set) to the object named `rewardTarget` after `rewardDelay` seconds of game time (or real
//  time). The other modes answer as a real provider can without paying: Close (the viewer
//  closed the video early), FailToLoad (no video could be had) and Withhold (no answer ever
//  comes); none of them sends a message. Patterns are names with '*' wildcards.
//  A call whose method matches a registered show-request pattern (a banner, an interstitial)
//  is shown, or fails to load in FailToLoad mode; it never sends anything back.
//  Each matched call records its outcome in HostCall::outcome, so a log can tell what the
//  viewer saw. A delay of 0 delivers at the next frame. Pending rewards survive scene loads
//  (the host lives outside the scenes) and are dropped by reset().
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host_platform.h"
#include "engine/host/host_value.h"

namespace eng {

struct HostCall {
  enum class Kind { Static, Instance, StaticField };
  Kind kind = Kind::Static;
  std::string target;  // class name, or object name for instance calls
  std::string member;  // method or field name
  std::vector<HostValue> args;
  // For advertisement requests: what the provider did ("rewarded", "closed early", "failed to
  // load", "no answer", "shown"); empty for other calls.
  std::string outcome;
};

enum class RewardMode { Reward, Close, FailToLoad, Withhold };
[[nodiscard]] std::string_view rewardModeName(RewardMode mode);
enum class HostClock { Game, Real };

class SimulatedHost : public HostPlatform {
 public:
  using Handler = std::function<HostValue(const HostCall&)>;
  static constexpr std::string_view kDefaultRewardMessage = "OnRewardEarned";

  HostValue callStatic(std::string_view className, std::string_view method,
                       std::span<const HostValue> args) override;
  HostValue callInstance(std::string_view objectName, std::string_view method,
                         std::span<const HostValue> args) override;
  HostValue getStaticField(std::string_view className, std::string_view field) override;
  void frame(double gameSeconds, double realSeconds) override;
  void reset() override;

  // --- the record: the latest kMaxRecordedCalls calls at most (a long session makes a call or
  // more per stage, and the record must not grow with it); older ones are dropped in halves.
  static constexpr size_t kMaxRecordedCalls = 4096;
  [[nodiscard]] const std::vector<HostCall>& calls() const { return calls_; }
  [[nodiscard]] bool wasCalled(std::string_view target, std::string_view member) const;
  void clearCalls() { calls_.clear(); }

  // --- scripted answers, matched by target and member pattern; the last matching entry wins.
  // Unscripted calls answer none.
  void setResponse(std::string targetPattern, std::string memberPattern, HostValue value);
  void setHandler(std::string targetPattern, std::string memberPattern, Handler handler);

  // --- rewarded advertisements
  void addRewardedRequest(std::string methodPattern, std::string classPattern = "*");
  // --- fire-and-forget advertisements (banners, interstitials)
  void addShowRequest(std::string methodPattern, std::string classPattern = "*");
  void setRewardTarget(std::string objectName) { rewardTarget_ = std::move(objectName); }
  void setRewardMessage(std::string message, std::string arg = {}) {
    rewardMessage_ = std::move(message);
    rewardArg_ = std::move(arg);
  }
  void setRewardMode(RewardMode mode) { mode_ = mode; }
  void setRewardDelay(double seconds, HostClock clock = HostClock::Game) {
    rewardDelay_ = seconds;
    rewardClock_ = clock;
  }
  // Shorthands.
  void rewardAfter(double seconds, HostClock clock = HostClock::Game) {
    setRewardMode(RewardMode::Reward);
    setRewardDelay(seconds, clock);
  }
  void withholdRewards() { setRewardMode(RewardMode::Withhold); }
  [[nodiscard]] RewardMode rewardMode() const { return mode_; }
  [[nodiscard]] const std::string& rewardTarget() const { return rewardTarget_; }
  // Rewards scheduled and not yet sent.
  [[nodiscard]] int pendingRewards() const { return static_cast<int>(pending_.size()); }

  // Wildcard match: '*' stands for any run of characters.
  static bool matches(std::string_view pattern, std::string_view name);

 private:
  struct Scripted {
    std::string target, member;
    HostValue value;
    Handler handler;
  };
  struct Rewarded {
    std::string method, cls;
  };
  struct Pending {
    std::string object, message, arg;
    double remaining;
    HostClock clock;
  };
  HostValue record(HostCall::Kind kind, std::string_view target, std::string_view member,
                   std::span<const HostValue> args);

  std::vector<HostCall> calls_;
  std::vector<Scripted> scripted_;
  std::vector<Rewarded> rewarded_;
  std::vector<Rewarded> shows_;
  std::vector<Pending> pending_;
  std::string rewardTarget_;
  std::string rewardMessage_{kDefaultRewardMessage};
  std::string rewardArg_;
  RewardMode mode_ = RewardMode::Reward;
  double rewardDelay_ = 0.0;
  HostClock rewardClock_ = HostClock::Game;
};

}  // namespace eng
