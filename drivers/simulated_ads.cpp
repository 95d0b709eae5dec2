/*
 * Translates an advertisement policy to and from its name and sets the simulated host up to follow
 * it.
 */
#include "drivers/simulated_ads.h"

#include "engine/host/host_bridge.h"

namespace drivers {

std::string_view adsPolicyName(AdsPolicy policy) {
  switch (policy) {
    case AdsPolicy::Earn: return "earn";
    case AdsPolicy::Close: return "close";
    case AdsPolicy::Fail: return "fail";
  }
  return "?";
}

// Compares with adsPolicyName, so both directions share one set of words. A new policy has to join
// this list too, or its name is not recognised; case counts, so "Earn" gives nullopt.
std::optional<AdsPolicy> parseAdsPolicy(std::string_view text) {
  for (AdsPolicy p : {AdsPolicy::Earn, AdsPolicy::Close, AdsPolicy::Fail})
    if (adsPolicyName(p) == text) return p;
  return std::nullopt;
}

void configureSimulatedAds(AdsPolicy policy) {
  eng::SimulatedHost& host = eng::HostBridge::simulated();
  host.addRewardedRequest("showReward");
  host.addShowRequest("ShowBanner");
  host.addShowRequest("ShowIntersitial");
  host.addShowRequest("ShowAppOpen");
  // The published manager's object; the bridge's message finds it by name.
  host.setRewardTarget("MediationManager");
  switch (policy) {
    // Only the delay is set here; the host's reward mode is left as it was.
    case AdsPolicy::Earn: host.rewardAfter(kRewardSeconds, eng::HostClock::Real); break;
    case AdsPolicy::Close: host.setRewardMode(eng::RewardMode::Close); break;
    case AdsPolicy::Fail: host.setRewardMode(eng::RewardMode::FailToLoad); break;
  }
}

}  // namespace drivers
