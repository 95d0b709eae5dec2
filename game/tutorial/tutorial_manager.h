#pragma once
// First-level tutorial prompts. For now: the event that stops (true) and resumes (false) play.
#include <functional>

#include "engine/engine.h"
#include "game/character/own_event.h"

namespace game {

class TutorialManager : public eng::Component {
 public:
  ENG_COMPONENT(TutorialManager)

  // Bound to `owner`'s lifetime: never called once the owner is destroyed.
  eng::ListenerToken SubscribeOnTutorial(const eng::Object* owner, std::function<void(bool)> fn) {
    return OnTutorial.addListener(owner, std::move(fn));
  }
  bool UnsubscribeOnTutorial(eng::ListenerToken t) { return OnTutorial.removeListener(t); }
  [[nodiscard]] int OnTutorialCount() const { return OnTutorial.listenerCount(); }

  void onDestroy() override { OnTutorial.removeAllListeners(); }

  // True when a prompt stops play, false when it resumes play. Emptied when the manager goes.
  GameDevUtils::OwnEvent<bool> OnTutorial;
};

}  // namespace game
