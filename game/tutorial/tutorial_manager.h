#pragma once
// First-level tutorial prompts: a prompt stops the running insect, dims the screen, types its
// message into the speech box (after 0.8 s the box, after 1 s the typing over 3 s, then the
// continue button) and points the hand at what to look at; continue closes it and plays on. The
// prompt counter is saved ("Id"), so each prompt shows once per installation; the home screen's
// upgrade panels stay hidden until the tutorial has reached the upgrade lesson ("Tutorial").
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/character/own_event.h"
#include "game/tutorial/tutorial.h"

namespace game {

class TutorialManager : public eng::Component {
 public:
  ENG_COMPONENT(TutorialManager)

  static constexpr float kTextBoxDelay = 0.8f;
  static constexpr double kTypeDelay = 1;
  static constexpr double kTypeSeconds = 3;
  static constexpr double kButtonShrinkSeconds = 0.5;
  // The prompt counter at which the upgrade lesson opens on the home screen.
  static constexpr int kUpgradeLessonId = 3;

  int tempCount = 0;
  eng::Ref<eng::UIRect> tapToPlay;
  eng::Ref<eng::GameObject> textBox;
  eng::Ref<eng::UIRect> characterUpgradePos;
  Tutorial TutorialState = Tutorial::None;
  eng::Ref<eng::GameObject> wholePanle;
  eng::Ref<eng::GameObject> speedUpgradePanle;
  eng::Ref<eng::GameObject> characterUpgradePanle;
  eng::Ref<eng::UIRect> tutorialPviot;
  eng::Ref<eng::UIRect> canvasRect;
  eng::Ref<eng::Text> messageText;
  std::vector<std::string> messages;
  int idOfCurrentTutorial = 0;
  eng::Ref<eng::GameObject> button;
  bool canPlay = false;

  // Bound to `owner`'s lifetime: never called once the owner is destroyed.
  eng::ListenerToken SubscribeOnTutorial(const eng::Object* owner, std::function<void(bool)> fn) {
    return OnTutorial.addListener(owner, std::move(fn));
  }
  bool UnsubscribeOnTutorial(eng::ListenerToken t) { return OnTutorial.removeListener(t); }
  [[nodiscard]] int OnTutorialCount() const { return OnTutorial.listenerCount(); }

  // The saved prompt counter.
  [[nodiscard]] static int Id();
  static void Id(int value);

  // A trigger in the level fired: stop play, show the prompt, point at `InsectPos`.
  void InvokTutorial(bool fire, Tutorial tutorial, const eng::Ref<eng::Transform>& InsectPos);
  void PlayTutorial(Tutorial tutorial, bool active);
  void Activate(bool Active);
  void SetScreenPos(const eng::Ref<eng::Transform>& pos);
  // The continue button: closes an open prompt and plays on.
  void Restart();
  // A delayed form of closing (nothing in the game starts it).
  eng::Routine DelayInReturnOnGamePlay();

  // The message being typed or shown (empty when no prompt is open).
  [[nodiscard]] const std::string& currentMessage() const;

  void start() override;
  void onDestroy() override { OnTutorial.removeAllListeners(); }

  // True when a prompt stops play, false when it resumes play. Emptied when the manager goes.
  GameDevUtils::OwnEvent<bool> OnTutorial;

 private:
  [[nodiscard]] int levelNo() const;
  void characterAnimator(bool idle, bool walk) const;
  void shrinkButton();
  void closeAndPlayOn();

  eng::Tween typing_;
};

}  // namespace game
