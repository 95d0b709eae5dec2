#pragma once
// The prompts' level objects: a trigger volume that opens a prompt when the insect runs into it
// (once: it switches its collider off), through the hub's tutorial manager.
#include "engine/engine.h"
#include "game/tutorial/tutorial.h"

namespace eng {
class Collider;
}

namespace game {

class TutorialBase : public eng::Component {
 public:
  Tutorial tutorialType = Tutorial::None;
  eng::Ref<eng::Transform> insectPos;  // what the hand points at
  virtual void PerfomAction();
};

class TutorialTrigger final : public TutorialBase {
 public:
  ENG_COMPONENT(TutorialTrigger)

  // The prompt counter this trigger's prompt has in the installation's order; a trigger whose
  // prompt was closed before (a level played again) stays silent. -1: any.
  int promptId = -1;

  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
