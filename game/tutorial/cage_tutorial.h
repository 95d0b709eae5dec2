#pragma once
// The hold-to-move lesson. Entering its volume stops the insect; from then on it moves at
// kLessonSpeed only while the finger is on the screen, with the level's highlight circle over
// `cageTarget`. Entering the closing volume ends the lesson: the two volumes and the lesson
// panel go, and the insect walks on at the lesson's pace.
#include "engine/engine.h"

namespace eng {
class Collider;
class GameObject;
class UIRect;
}  // namespace eng

namespace game {

class CageTutorial final : public eng::Behaviour {
 public:
  ENG_COMPONENT(CageTutorial)

  static constexpr float kLessonSpeed = 5;

  eng::Ref<eng::Transform> cageTarget;
  eng::Ref<eng::GameObject> obj;  // shown with the lesson
  bool iscage = false;
  // Once the saved prompt counter has reached this, the lesson was taught: it stays silent
  // (a level played again). -1: every time.
  int untilPrompt = -1;

  void onTriggerEnter(eng::Collider& other) override;
  void update() override;

  // The lesson panel and the highlight circle of a level number (1, 2, any other).
  [[nodiscard]] static eng::GameObject* lessonPanel(int levelNo);
  [[nodiscard]] static eng::UIRect* lessonCircle(int levelNo);
  [[nodiscard]] static int levelNo();

 private:
  friend class CloseCageTutorial;
  static void setSpeed(float speed);
};

class CloseCageTutorial final : public eng::Component {
 public:
  ENG_COMPONENT(CloseCageTutorial)

  eng::Ref<eng::GameObject> closeCageTrigger;
  eng::Ref<eng::GameObject> openCageTrigger;

  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
