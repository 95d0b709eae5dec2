/*
 * Sends advertisement requests to the host by name and brings its reward message back to the game.
 * awake() publishes the first manager and registers for the message; start() asks for the first
 * loads and subscribes to state changes. A rewarded request parks its callback in action until
 * OnRewardEarned() takes it out. App-open advertisements are shown on resume or on a state change,
 * and only when the saved flag is 1 and the level number is above 0.
 */
#include "game/ads/mediation_manager.h"

#include <string>

#include "engine/host/host_bridge.h"
#include "engine/prefs/prefs.h"
#include "game/flow/level_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"

namespace game {

namespace {
// Every bridge request: the static "getInstance", then the named method on the object it
// answers (the host names it; the class name stands in when it answers nothing).
void CallBridge(std::string_view method) {
  const std::string cls(MediationManager::kHostBridgeClass);
  const eng::HostValue bridge = eng::HostBridge::callStatic(cls, "getInstance");
  eng::HostBridge::callInstance(bridge.asString(cls), method);
}
}  // namespace

std::string_view MediationManager::appStateName(AppState state) {
  return state == AppState::Background ? "Background" : "Foreground";
}

int MediationManager::OnAppOpenState() { return eng::Prefs::getInt(PrefKeys::AppOpenState, 0); }
void MediationManager::OnAppOpenState(int value) {
  eng::Prefs::setInt(PrefKeys::AppOpenState, value);
  // Saved at once, so the flag does not depend on a later save.
  eng::Prefs::save();
}

// False at levelNo 0, true from 1 on, and false while the hub or its level manager is missing, so
// early calls during loading are harmless.
bool MediationManager::pastFirstLevel() {
  ReferenceManager* hub = ReferenceManager::Instance();
  LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
  return levels && levels->levelNo > 0;
}

void MediationManager::awake() {
  // A later copy leaves the published manager in place, but still registers the message and
  // subscribes to pauses below.
  if (!instance.get()) {
    instance = eng::Ref<MediationManager>(this);
    eng::dontDestroyOnLoad(&gameObject());
  }
  // The host addresses the object by name; a copy that a reload brought along may be the one
  // found, so it hands the reward to the published manager, which holds the pending callback.
  registerMessage(std::string(kRewardMessage), [this](std::string_view) {
    MediationManager* published = Instance();
    (published ? published : this)->OnRewardEarned();
  });
  eng::Application::onApplicationPause.subscribe(this, &MediationManager::OnApplicationPause);
}

void MediationManager::start() {
  LoadBanner();
  LoadIntersitial();
  loadrewarded();
  // Uses the same condition as showing, so no app-open advertisement is loaded that could not be
  // shown yet.
  if (OnAppOpenState() == 1 && pastFirstLevel()) LoadAppOpen();
  AppStateEventNotifier::AppStateChanged.subscribe(this, &MediationManager::OnAppStateChanged);
  greetings();
}

// Both events are static and outlive this object, so its handlers must be removed here.
void MediationManager::onDestroy() {
  AppStateEventNotifier::AppStateChanged.unsubscribe(this, &MediationManager::OnAppStateChanged);
  eng::Application::onApplicationPause.unsubscribe(this, &MediationManager::OnApplicationPause);
}

void MediationManager::LoadBanner() { CallBridge("LoadBanner"); }
void MediationManager::ShowBanner() { CallBridge("ShowBanner"); }
void MediationManager::LoadIntersitial() { CallBridge("LoadIntersitial"); }
void MediationManager::ShowIntersitial() { CallBridge("ShowIntersitial"); }
void MediationManager::loadrewarded() { CallBridge("loadReward"); }
void MediationManager::LoadAppOpen() { CallBridge("LoadAppOpen"); }
void MediationManager::ShowAppOpen() { CallBridge("ShowAppOpen"); }
void MediationManager::Showdum() { CallBridge("Showdum"); }

void MediationManager::Showreardedad(std::function<void()> reward) {
  // Stored before the host is called, so a reward answered during the call already finds the new
  // callback.
  action = std::move(reward);
  CallBridge("showReward");
}

void MediationManager::OnRewardEarned() {
  eng::Debug::log("Reward earned!");
  // Taken out first: the callback may ask for the next rewarded video.
  std::function<void()> pending = std::move(action);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise a
  // second message might pay again.
  action = nullptr;
  // Listeners hear of the message before the callback runs. A repeated message without a new
  // request announces false and runs nothing.
  onRewardMessage.invoke(static_cast<bool>(pending));
  if (pending) pending();
}

void MediationManager::ShowAppOpenAdIfReady() {
  if (OnAppOpenState() == 1 && pastFirstLevel()) ShowAppOpen();
}

void MediationManager::OnApplicationPause(bool paused) {
  // Only the return from a pause (paused is false) may show an advertisement.
  if (!paused) ShowAppOpenAdIfReady();
}

void MediationManager::greetings() {
  const std::string cls(kSdkEntryClass);
  const eng::HostValue sdk = eng::HostBridge::callStatic(cls, "getInstance");
  const eng::HostValue text = eng::HostBridge::callInstance(sdk.asString(cls), "getgreeting");
  eng::Debug::log("greeting from java1" + text.asString());
}

void MediationManager::InIt() {
  const eng::HostValue activity = eng::HostBridge::getStaticField(kHostPlayerClass, "currentActivity");
  // The span points at the local activity, which has to stay alive through both calls.
  eng::HostBridge::callStaticWith(kSdkEntryClass, "getInstance", std::span<const eng::HostValue>(&activity, 1));
  eng::HostBridge::callStaticWith(kSdkEntryClass, "initAdSdk", std::span<const eng::HostValue>(&activity, 1));
}

void MediationManager::InIt2() {
  eng::HostBridge::callStatic(kAdApplicationClass, "getInstance");
  eng::HostBridge::callStatic(kAdApplicationClass, "onCreatedemo2");
}

void MediationManager::InIt3() {
  eng::HostBridge::callStatic(kAdApplicationClass, "getInstance");
  eng::HostBridge::callStatic(kAdApplicationClass, "onCreatedemo");
}

void MediationManager::OnAppStateChanged(AppState state) {
  eng::Debug::log("App State changed to : " + std::string(appStateName(state)));
  // The first state change turns a saved 0 into 1, and the next line reads it again, so that same
  // event may already show an advertisement if levelNo is above 0.
  if (OnAppOpenState() == 0) OnAppOpenState(1);
  if (OnAppOpenState() == 1 && pastFirstLevel()) ShowAppOpen();
}

}  // namespace game
