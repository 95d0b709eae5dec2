/*
 * Answers host calls from tables filled in beforehand. The three call kinds meet in record(),
 * which settles an advertisement's outcome, logs the call and then looks for a scripted answer, so
 * a rewarded request can return a scripted value as well. Rewards owed wait in a pending list,
 * which frame() counts down and posts through HostBridge.
 */
#include "engine/host/simulated_host.h"

#include <algorithm>

#include "engine/host/host_bridge.h"
#include "engine/log/log.h"

namespace eng {

bool SimulatedHost::matches(std::string_view pattern, std::string_view name) {
  // Iterative glob with backtracking to the last '*'.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    // A star is kept out of this branch so that it acts as a wildcard even where the name itself
    // holds a '*'.
    if (p < pattern.size() && pattern[p] != '*' && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // The text after the last star did not fit, so that star takes in one more character and the
      // text is tried again. With "a*c" on "abcc" the first c matches but leaves one over; the
      // retry from index 3 uses up the name.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern text left over means no match: "abc" fails on "ab" here.
  return p == pattern.size();
}

HostValue SimulatedHost::callStatic(std::string_view className, std::string_view method,
                                    std::span<const HostValue> args) {
  return record(HostCall::Kind::Static, className, method, args);
}

HostValue SimulatedHost::callInstance(std::string_view objectName, std::string_view method,
                                      std::span<const HostValue> args) {
  return record(HostCall::Kind::Instance, objectName, method, args);
}

HostValue SimulatedHost::getStaticField(std::string_view className, std::string_view field) {
  return record(HostCall::Kind::StaticField, className, field, {});
}

HostValue SimulatedHost::record(HostCall::Kind kind, std::string_view target, std::string_view member,
                                std::span<const HostValue> args) {
  HostCall call{kind, std::string(target), std::string(member), std::vector<HostValue>(args.begin(), args.end()), {}};

  if (kind != HostCall::Kind::StaticField) {
    // The first matching entry ends the loop, so a call that fits two patterns earns one reward at
    // most.
    for (const Rewarded& r : rewarded_) {
      if (!matches(r.method, member) || !matches(r.cls, target)) continue;
      call.outcome = rewardModeName(mode_);
      if (mode_ != RewardMode::Reward) break;
      if (rewardTarget_.empty()) {
        Debug::logWarning("SimulatedHost: a rewarded request '" + call.member + "' but no reward target is set");
        call.outcome = "no answer";
        break;
      }
      // The target, message, argument and delay are taken as they stand now; setters called later
      // affect later requests only.
      pending_.push_back(Pending{rewardTarget_, rewardMessage_, rewardArg_, rewardDelay_, rewardClock_});
      break;
    }
    // A call already settled as rewarded keeps that outcome even if a show pattern fits it too.
    if (call.outcome.empty())
      for (const Rewarded& r : shows_)
        if (matches(r.method, member) && matches(r.cls, target)) {
          call.outcome = mode_ == RewardMode::FailToLoad ? "failed to load" : "shown";
          break;
        }
  }
  if (calls_.size() >= kMaxRecordedCalls)
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kMaxRecordedCalls / 2));
  // Logged before a handler runs, so calls the handler makes come after this one. The handler is
  // given the local `call`, not the stored element, which may move when the record grows.
  calls_.push_back(call);

  // The last matching script wins. A handler may call the host again, so it gets its own copy.
  for (auto it = scripted_.rbegin(); it != scripted_.rend(); ++it) {
    if (!matches(it->target, target) || !matches(it->member, member)) continue;
    if (it->handler) {
      Handler h = it->handler;
      return h(call);
    }
    return it->value;
  }
  return {};
}

// Names are compared exactly, without wildcards, and calls dropped from the record no longer
// count.
bool SimulatedHost::wasCalled(std::string_view target, std::string_view member) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const HostCall& c) { return c.target == target && c.member == member; });
}

void SimulatedHost::setResponse(std::string targetPattern, std::string memberPattern, HostValue value) {
  scripted_.push_back(Scripted{std::move(targetPattern), std::move(memberPattern), std::move(value), {}});
}

void SimulatedHost::setHandler(std::string targetPattern, std::string memberPattern, Handler handler) {
  scripted_.push_back(Scripted{std::move(targetPattern), std::move(memberPattern), {}, std::move(handler)});
}

void SimulatedHost::addRewardedRequest(std::string methodPattern, std::string classPattern) {
  rewarded_.push_back(Rewarded{std::move(methodPattern), std::move(classPattern)});
}

void SimulatedHost::addShowRequest(std::string methodPattern, std::string classPattern) {
  shows_.push_back(Rewarded{std::move(methodPattern), std::move(classPattern)});
}

std::string_view rewardModeName(RewardMode mode) {
  switch (mode) {
    case RewardMode::Reward: return "rewarded";
    case RewardMode::Close: return "closed early";
    case RewardMode::FailToLoad: return "failed to load";
    case RewardMode::Withhold: return "no answer";
  }
  return "?";
}

void SimulatedHost::frame(double gameSeconds, double realSeconds) {
  constexpr double kEpsilon = 1e-9;
  for (size_t i = 0; i < pending_.size();) {
    Pending& p = pending_[i];
    p.remaining -= p.clock == HostClock::Game ? gameSeconds : realSeconds;
    // Repeated subtraction leaves rounding residue: 1.0 less ten frames of 0.1 ends near 1.4e-16,
    // not 0. Without the tolerance that reward would come a frame late.
    if (p.remaining <= kEpsilon) {
      HostBridge::postMessage(std::move(p.object), std::move(p.message), std::move(p.arg));
      // The next entry slides into index i, so i is not advanced. Erasing in place also keeps
      // rewards due in the same frame in request order.
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// Scripts and advertisement patterns are dropped too, so they have to be registered again after a
// reset.
void SimulatedHost::reset() {
  calls_.clear();
  scripted_.clear();
  rewarded_.clear();
  shows_.clear();
  pending_.clear();
  rewardTarget_.clear();
  rewardMessage_ = std::string(kDefaultRewardMessage);
  rewardArg_.clear();
  mode_ = RewardMode::Reward;
  rewardDelay_ = 0.0;
  rewardClock_ = HostClock::Game;
}

}  // namespace eng
