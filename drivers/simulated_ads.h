#pragma once
// What the simulated host does with the game's advertisement requests, as a session or the
// terminal game chooses it: earn (every rewarded video pays, a moment later), close (the viewer
// closes every video early: nothing is paid) or fail (nothing can be loaded: nothing is shown
// and nothing is paid).
#include <optional>
#include <string>
#include <string_view>

namespace drivers {

enum class AdsPolicy { Earn, Close, Fail };

[[nodiscard]] std::string_view adsPolicyName(AdsPolicy policy);
[[nodiscard]] std::optional<AdsPolicy> parseAdsPolicy(std::string_view text);

// Seconds (real time, as a device's video plays on while the game waits) from a rewarded
// request to its reward.
inline constexpr double kRewardSeconds = 1.0;

// Sets the simulated host up to answer the advertising bridge under `policy`.
void configureSimulatedAds(AdsPolicy policy);

}  // namespace drivers
