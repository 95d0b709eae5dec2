#pragma once
// The buttons of the level-end panels: reload the scene for the next level or a retry, come
// back from the open world, and choose at the end of a won level between the open world (in
// this scene) and the race (after every third level). A load, once started, makes the panel's
// buttons unclickable so a second press cannot start a second one.
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/ui/button.h"

namespace game {

class SceneLoad : public eng::Component {
 public:
  ENG_COMPONENT(SceneLoad)

  enum class LevelEndChoice { OpenWorld, Race };
  [[nodiscard]] static std::string_view choiceName(LevelEndChoice choice);
  // Announced when the next button makes its choice: where it leads, and whether that place is
  // in this build (when it is not, the next level starts instead).
  static inline eng::Event<LevelEndChoice, bool> onLevelEndChoice;

  static constexpr double kReloadDelay = 0.51;  // real seconds
  static constexpr double kAdReloadDelay = 0.3;
  static constexpr int kRaceEvery = 3;

  std::string sceneName;  // empty: the active scene, filled in at first use
  eng::Ref<eng::Button> nextbutton;
  eng::Ref<eng::Button> noThanksbutton;
  eng::Ref<eng::Button> claimbutton;

  void LoadScene();
  void ReloadScene();
  void ReloadSceneLizard();
  void OpenWorldScenarioStart();
  void BackToOpenWorldArea();
  void AdPlusReload();
  void AdIniPlusReload();
  void GamePanelOnOff();

  // True once this panel has started a load.
  [[nodiscard]] bool loadStarted() const { return loadStarted_; }

 private:
  void StartReload();
  bool loadStarted_ = false;
};

}  // namespace game
