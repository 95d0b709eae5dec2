#pragma once
// The bridge to the host's advertising SDK. Every request is a call by name on the host's
// bridge object; a rewarded video's reward comes back as the host message "OnRewardEarned" to
// this manager's scene object, which runs the pending callback once. Callers test `instance`
// first: without a manager no advertisement is requested and no reward is paid.
#include <functional>

#include "engine/engine.h"

namespace game {

class MediationManager : public eng::Behaviour {
 public:
  ENG_COMPONENT(MediationManager)

  // The published manager: the first one created; it survives scene loads.
  static inline eng::ClassWide<eng::Ref<MediationManager>> instance;
  [[nodiscard]] static MediationManager* Instance() { return instance.get().get(); }

  // The pending reward callback of the last rewarded request.
  std::function<void()> action;
  // 0 until the first main-scene start of this launch, then 1 (kept by the main UI).
  static inline eng::ClassWide<int> splashCounter{0};

  // Replaces the pending callback (an earlier one is dropped), then asks the host to show a
  // rewarded video.
  void Showreardedad(std::function<void()> reward);
  // Asks the host to show an interstitial advertisement (fire and forget).
  void ShowIntersitial();
  // The host's reward message: runs the pending callback, if any, and clears it.
  void OnRewardEarned();

  void awake() override;
};

}  // namespace game
