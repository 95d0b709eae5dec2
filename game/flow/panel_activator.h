#pragma once
// The settings button: opens and closes the settings panel, and writes the settings' first-run
// values (both switches on).
#include "engine/engine.h"

namespace game {

class PanelActivator : public eng::Component {
 public:
  ENG_COMPONENT(PanelActivator)

  eng::Ref<eng::GameObject> settingsPanel;
  bool isvibratePanel = false;  // panel open

  void ActivateVibratePanel();

  // Saved "firstInstall": 1 once the settings were initialised.
  [[nodiscard]] static int GameInitial();
  static void GameInitial(int value);

  void awake() override;
};

}  // namespace game
