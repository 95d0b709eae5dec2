#include "game/ads/mediation_manager.h"

#include <string>
#include <string_view>

#include "engine/host/host_bridge.h"

namespace game {

namespace {
// The host activity's advertising bridge class.
constexpr std::string_view kHostBridgeClass = "com.insects.host.AdBridge";
constexpr std::string_view kRewardMessage = "OnRewardEarned";

// Every bridge request: the static "getInstance", then the named method on the object it
// answers (the host names it; the class name stands in when it answers nothing).
void CallBridge(std::string_view method) {
  const eng::HostValue bridge = eng::HostBridge::callStatic(kHostBridgeClass, "getInstance");
  eng::HostBridge::callInstance(bridge.asString(std::string(kHostBridgeClass)), method);
}
}  // namespace

void MediationManager::awake() {
  if (!instance.get()) {
    instance = eng::Ref<MediationManager>(this);
    eng::dontDestroyOnLoad(&gameObject());
  }
  registerMessage(std::string(kRewardMessage), [this](std::string_view) { OnRewardEarned(); });
}

void MediationManager::Showreardedad(std::function<void()> reward) {
  action = std::move(reward);
  CallBridge("showReward");
}

void MediationManager::ShowIntersitial() { CallBridge("ShowIntersitial"); }

void MediationManager::OnRewardEarned() {
  eng::Debug::log("Reward earned!");
  // Taken out first: the callback may ask for the next rewarded video.
  std::function<void()> pending = std::move(action);
  action = nullptr;
  if (pending) pending();
}

}  // namespace game
