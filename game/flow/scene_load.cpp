/*
 * Turns button presses on the level-end panels into scene loads or an in-scene switch to the open
 * world. Most paths meet in StartReload, which settles the scene name, schedules the load and
 * locks the buttons; the callers differ in which panels and saved item state they change first.
 * OpenWorldScenarioStart picks the destination from the UI manager's level number and falls back
 * to ReloadScene when the chosen place is unavailable. Panels are reached through the reference
 * hub, and a missing hub, manager or object skips that step.
 */
#include "game/flow/scene_load.h"

#include "game/character/character_controller.h"
#include "game/economy/galary_manager.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/ui_manager.h"

namespace game {
namespace {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.get()) g->setActive(on);
}
UIManager* ui() {
  ReferenceManager* hub = ReferenceManager::Instance();
  return hub ? hub->uIManager.get() : nullptr;
}
void lock(const eng::Ref<eng::Button>& b) {
  if (eng::Button* button = b.get()) button->interactable = false;
}

}  // namespace

std::string_view SceneLoad::choiceName(LevelEndChoice choice) {
  return choice == LevelEndChoice::Race ? "race" : "open world";
}

// Loads at once, without the delay or the button locks of StartReload. An empty name ends the call
// with loadStarted_ unchanged.
void SceneLoad::LoadScene() {
  if (sceneName.empty()) return;
  eng::SceneManager::loadSceneAsync(sceneName);
  loadStarted_ = true;
}

void SceneLoad::GamePanelOnOff() {
  UIManager* u = ui();
  if (!u) return;
  // In a lizard scene just the splash is raised; the other panels keep their state.
  if (u->isLizardScene) {
    setActive(u->OpenWorldSplashScreen, true);
    return;
  }
  setActive(u->newInsectPanel, false);
  setActive(u->OpenWorldSplashScreen, true);
  setActive(u->MainCanvus, false);
  setActive(u->popUpForLizardScene, false);
}

void SceneLoad::StartReload() {
  // The name is resolved before the delayed call is queued, because the callback reads sceneName
  // when it fires, not now.
  if (sceneName.empty()) sceneName = PlayerPrefManager::GetSceneName();
  // Real time: the reload goes ahead while the game is paused.
  invokeRealtime("Reload", kReloadDelay, [this] { eng::SceneManager::loadSceneAsync(sceneName); });
  // Set when the load is scheduled, so loadStarted() is already true during the 0.51 seconds
  // before the load is requested.
  loadStarted_ = true;
  lock(noThanksbutton);
  lock(nextbutton);
  lock(claimbutton);
}

void SceneLoad::ReloadScene() {
  GamePanelOnOff();
  StartReload();
}

void SceneLoad::ReloadSceneLizard() {
  // The special item is reset before the reload is scheduled. The first call is static and runs
  // even when the hub has no gallery manager.
  GalarySystem::GalaryManager::SpecialItemUnlock(0);
  ReferenceManager* hub = ReferenceManager::Instance();
  if (GalarySystem::GalaryManager* galary = hub ? hub->galaryManager.get() : nullptr) galary->UpGradeSpecialItem(0);
  ReloadScene();
}

// Raises the splash itself instead of calling GamePanelOnOff, so the main canvas is hidden in a
// lizard scene too.
void SceneLoad::BackToOpenWorldArea() {
  if (UIManager* u = ui()) {
    setActive(u->OpenWorldSplashScreen, true);
    setActive(u->MainCanvus, false);
  }
  StartReload();
}

void SceneLoad::OpenWorldScenarioStart() {
  UIManager* u = ui();
  const bool lizard = u && u->isLizardScene;
  const int levelNo = u ? u->levelNo : 0;
  // Levels 3, 6 and 9 go on to the race; levels 4 and 5 leave a remainder of 1 and 2 and go to the
  // open world. A lizard scene takes the open-world branch whatever its number.
  if (levelNo % kRaceEvery != 0 || lizard) {
    ReferenceManager* hub = ReferenceManager::Instance();
    auto* c = hub ? hub->characterController.get() : nullptr;
    if (c && c->openWorldCharacters) {
      // Listeners hear the choice before the scenario starts. This path stays in the current
      // scene, so it neither sets loadStarted_ nor locks the buttons.
      onLevelEndChoice.invoke(LevelEndChoice::OpenWorld, true);
      c->OpenWorldScenario();
      return;
    }
    // A scene without an open-world area: the next level starts instead.
    eng::Debug::logWarning("The open world would open here; it is not in this build, so the next level starts");
    onLevelEndChoice.invoke(LevelEndChoice::OpenWorld, false);
    ReloadScene();
    return;
  }
  const bool raceBuilt = eng::SceneManager::isRegistered(UIManager::kRaceSceneIndex);
  onLevelEndChoice.invoke(LevelEndChoice::Race, raceBuilt);
  if (raceBuilt && u && u->RaceSplashScreen) {
    // Raising the splash is the whole hand-over here: no load is requested in this branch, but the
    // flag and the locks are set just as for a reload.
    setActive(u->RaceSplashScreen, true);
    loadStarted_ = true;
    lock(noThanksbutton);
    lock(nextbutton);
    lock(claimbutton);
    return;
  }
  eng::Debug::logWarning("The race would start here; its scene is not in this build, so the next level starts");
  ReloadScene();
}

void SceneLoad::AdPlusReload() {
  if (SoundManager* s = SoundManager::Get()) s->PlayOneShot(s->buttonClip, 0.5f);
  // The 0.3 second wait comes before ReloadScene, which adds its own 0.51, so the load is
  // requested about 0.81 seconds after the press at normal time scale.
  invoke("AdReload", kAdReloadDelay, [this] { ReloadScene(); });
}

void SceneLoad::AdIniPlusReload() { AdPlusReload(); }

}  // namespace game
