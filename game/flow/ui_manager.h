#pragma once
// The main scene's panels, driven by the game states: the home panel, the gameplay panel with
// the level label, the level-complete sequence (interstitial, torch step, next button or the
// new-insect panel), the fail sequence, the open-world end with its every-third-time special
// item offer, and the lizard-scene offer when a planet's torch is full. It also owns the
// first-load loading screens, the banner, the rewarded buttons that grant coins and three
// saved counters. The sequences are routines on the engine's clock; a scene load ends them.
#include <string>
#include <vector>

#include "engine/anim/particle_effect.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace game {

class UIManager : public eng::Component {
 public:
  ENG_COMPONENT(UIManager)

  eng::Ref<eng::Canvas> canvas;  // switched to camera space when the lizard offer opens
  bool isLizardScene = false;    // set in the lizard scene's UI
  eng::Ref<eng::GameObject> splashScreen;           // loads the lizard scene when shown
  eng::Ref<eng::GameObject> gameplayLoadingScreen;  // optional: hidden 1.25 s after later loads
  eng::Ref<eng::GameObject> splashLoadingScreen;    // optional: hidden 5.5 s after the first load
  eng::Ref<eng::GameObject> OpenWorldSplashScreen;  // optional
  eng::Ref<eng::GameObject> RaceSplashScreen;       // leads to the race
  eng::Ref<eng::GameObject> noThanksLizard;         // optional: shown 3 s after the lizard offer
  eng::Ref<eng::GameObject> homePanel;
  eng::Ref<eng::GameObject> homeOpenWorldPanel;
  eng::Ref<eng::GameObject> gamplayPanel;
  eng::Ref<eng::GameObject> competePanel;
  eng::Ref<eng::GameObject> openWorldCompletePanel;  // optional
  eng::Ref<eng::GameObject> levelFailPanel;
  eng::Ref<eng::GameObject> popUpForLizardScene;  // optional
  eng::Ref<eng::GameObject> newInsectPanel;       // optional: once after the first boss victory
  eng::Ref<eng::GameObject> MainCanvus;           // optional: hidden under full-screen offers
  eng::Ref<eng::ParticleEffect> particle;         // optional: the lizard offer's celebration
  // The character's evolution progress bar, fill 0..1 (driven by the character and eating).
  eng::Ref<eng::Image> progressionBar;
  eng::Ref<eng::Image> LevelCounterFiller;
  // Shown level number: the saved stage index + 1.
  int levelNo = 0;
  eng::Ref<eng::GameObject> nextButton;        // optional
  eng::Ref<eng::GameObject> nextButtonlizad;   // optional: leads to the lizard scene
  eng::Ref<eng::GameObject> revivNoThanks;
  eng::Ref<eng::GameObject> letsPlayLizard;    // optional
  eng::Ref<eng::GameObject> letsclaimButton;
  eng::Ref<eng::Text> levelNoText;
  bool switchButton = false;  // the lizard offer has opened: the lizard next button shows
  int buildNumber = 0;
  eng::Ref<eng::GameObject> specialPopUpItem;  // optional: offer after an open-world end
  eng::Ref<eng::GameObject> noThankx;          // optional: shown 3 s after that offer
  // Hint hand pointing at the upgrade button.
  eng::Ref<eng::GameObject> Hand;
  int activeSceneIndex = 0;
  std::string activeSceneName;
  // When set, the loading screens are neither shown nor timed.
  bool isLoadingCheck = false;
  eng::Ref<eng::GameObject> cageTutorialPanel;
  eng::Ref<eng::GameObject> boosterTutorialPanel;
  eng::Ref<eng::GameObject> hurdleTutorialPanel;
  eng::Ref<eng::UIRect> cageCircle;
  eng::Ref<eng::UIRect> boosterCircle;
  eng::Ref<eng::UIRect> hurdleCircle;
  bool isRewardedPlay = false;
  // Insects standing at the end of the first levels.
  std::vector<eng::Ref<eng::GameObject>> endPointInsects;

  // Balance from which the hint hand shows once.
  static constexpr int kHandCoins = 20;
  static constexpr double kSplashLoadingSeconds = 5.5;
  static constexpr double kGameplayLoadingSeconds = 1.25;
  // The race scene's build index and the main scene's.
  static constexpr int kRaceSceneIndex = 3;
  static constexpr int kMainSceneIndex = 1;

  // State handlers.
  void Home();
  void Gameplay();
  void OnLevelComplete();
  void LevelFail();
  void OnCompleteOpenWorldLevel();
  void ButtonStateChange();
  void ActivePanel(bool gameplay, bool home, bool complete, bool fail, bool completeOpenWorld);

  // Button operations.
  void TapToPlay();
  void RewardedAdsCharacter();
  void RewardedAdsCharacterSpeed();
  void RewardedAdsOfLizard();
  void ShowSplash();
  void CompletePanel();
  void ChangeButton();
  void OnClickOpenRaceScene();
  void OnClickOpenWorldBackButton();

  void PopUpLizardPanel();
  void NewInsectPanel();
  void DisablePopPanel();
  // Reward callbacks.
  void AddCashCharacterUpgrade();
  void AddCashSpeedUpgrade();
  void RewardedAdsLizard();

  // The saved counters "FirstTime", "LevelCounter", "BanerCount".
  [[nodiscard]] static int FirstTime();
  static void FirstTime(int value);
  [[nodiscard]] static int LevelCounter();
  static void LevelCounter(int value);
  [[nodiscard]] static int BanerCount();
  static void BanerCount(int value);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  eng::Routine LevelCompleteDelay();
  eng::Routine CompleteSequence();
  eng::Routine FailDelay();
  eng::Routine OpenWorldCompleteDelay();
  eng::Routine OpenWorldPanel();
  eng::Routine ClaimLizard();
  void TakeSpecialItemOff();
};

}  // namespace game
