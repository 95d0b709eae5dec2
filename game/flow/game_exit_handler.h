#pragma once
// The platform's back key opens an exit confirmation and pauses the game; yes quits the app,
// any other choice closes the panel and resumes.
#include "engine/engine.h"

namespace game {

class GameExitHandler : public eng::Behaviour {
 public:
  ENG_COMPONENT(GameExitHandler)

  eng::Ref<eng::GameObject> exitPanel;
  eng::Ref<eng::GameObject> mainCanvas;

  // The exit panel's buttons: 1 = yes.
  void onUserClickYesNo(int choice);

  void update() override;
};

}  // namespace game
