#pragma once
// The main scene's panels, driven by the game states: the home panel, the gameplay panel with
// the level label, and the character's evolution progress bar. Tap to play asks for Gameplay.
#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class UIManager : public eng::Component {
 public:
  ENG_COMPONENT(UIManager)

  // Set in the lizard scene's UI.
  bool isLizardScene = false;
  eng::Ref<eng::GameObject> gameplayLoadingScreen;  // optional: hidden 1.25 s after later loads
  eng::Ref<eng::GameObject> splashLoadingScreen;    // optional: hidden 5.5 s after the first load
  eng::Ref<eng::GameObject> homePanel;
  eng::Ref<eng::GameObject> homeOpenWorldPanel;
  eng::Ref<eng::GameObject> gamplayPanel;
  eng::Ref<eng::GameObject> competePanel;
  eng::Ref<eng::GameObject> openWorldCompletePanel;  // optional
  eng::Ref<eng::GameObject> levelFailPanel;
  // The character's evolution progress bar, fill 0..1 (driven by the character and eating).
  eng::Ref<eng::Image> progressionBar;
  // Shown level number: the saved stage index + 1.
  int levelNo = 0;
  eng::Ref<eng::Text> levelNoText;
  // Hint hand pointing at the upgrade button.
  eng::Ref<eng::GameObject> Hand;
  // When set, the loading screens are neither shown nor timed.
  bool isLoadingCheck = false;
  // Insects standing at the end of the first levels.
  std::vector<eng::Ref<eng::GameObject>> endPointInsects;

  // Balance from which the hint hand shows once.
  static constexpr int kHandCoins = 20;
  static constexpr double kSplashLoadingSeconds = 5.5;
  static constexpr double kGameplayLoadingSeconds = 1.25;

  // State handlers.
  void Home();
  void Gameplay();
  void ActivePanel(bool gameplay, bool home, bool complete, bool fail, bool completeOpenWorld);
  // Button operation: starts the run.
  void TapToPlay();

  // The saved "FirstTime".
  [[nodiscard]] static int FirstTime();
  static void FirstTime(int value);

  void awake() override;
  void start() override;
};

}  // namespace game
