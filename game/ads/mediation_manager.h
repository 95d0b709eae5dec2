#pragma once
// The bridge to the host's advertising SDK. Every request is a call by name on the host's
// bridge object; a rewarded video's reward comes back as the host message "OnRewardEarned" to
// this manager's scene object, which runs the pending callback once. Callers test `instance`
// first: without a manager no advertisement is requested and no reward is paid. A callback
// must hold its owner by handle and do nothing once the owner is gone: a reward can arrive
// after the scene that asked for it was unloaded.
#include <functional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace game {

class MediationManager : public eng::Behaviour {
 public:
  ENG_COMPONENT(MediationManager)

  // Host-side class names (the host application's own choice, fixed by its build).
  static constexpr std::string_view kHostBridgeClass = "com.insects.host.AdBridge";
  static constexpr std::string_view kHostPlayerClass = "com.insects.host.HostPlayer";
  static constexpr std::string_view kSdkEntryClass = "com.insects.ads.AdSdk";
  static constexpr std::string_view kAdApplicationClass = "com.insects.ads.AdApplication";
  static constexpr std::string_view kRewardMessage = "OnRewardEarned";

  enum class AppState { Background = 0, Foreground = 1 };
  [[nodiscard]] static std::string_view appStateName(AppState state);

  // The app's background and foreground transitions. Nothing in the game raises it; a host
  // build may.
  class AppStateEventNotifier {
   public:
    static inline eng::Event<AppState> AppStateChanged;
  };

  // The published manager: the first one created; it survives scene loads.
  static inline eng::ClassWide<eng::Ref<MediationManager>> instance;
  [[nodiscard]] static MediationManager* Instance() { return instance.get().get(); }

  // The pending reward callback of the last rewarded request.
  std::function<void()> action;
  // 0 until the first main-scene start of this launch, then 1 (kept by the main UI).
  static inline eng::ClassWide<int> splashCounter{0};

  // Announced for every reward message the manager takes: true when a callback was pending.
  static inline eng::Event<bool> onRewardMessage;

  // The saved "AppOpenState": 1 = app-open advertisements armed. Written through at once.
  [[nodiscard]] static int OnAppOpenState();
  static void OnAppOpenState(int value);

  void LoadBanner();
  void ShowBanner();
  void LoadIntersitial();
  void ShowIntersitial();
  void loadrewarded();
  // Replaces the pending callback (an earlier one is dropped), then asks the host to show a
  // rewarded video.
  void Showreardedad(std::function<void()> reward);
  // The host's reward message: runs the pending callback, if any, and clears it.
  void OnRewardEarned();
  void LoadAppOpen();
  void ShowAppOpen();
  void ShowAppOpenAdIfReady();
  void Showdum();
  void greetings();
  void InIt();
  void InIt2();
  void InIt3();
  void OnAppStateChanged(AppState state);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void OnApplicationPause(bool paused);
  [[nodiscard]] static bool pastFirstLevel();
};

}  // namespace game
