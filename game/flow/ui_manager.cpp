#include "game/flow/ui_manager.h"

#include <cstdio>
#include <string>

#include "game/ads/mediation_manager.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/flow/game_controller.h"
#include "engine/prefs/prefs.h"
#include "game/flow/haptics.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"

namespace game {
namespace {

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.get()) g->setActive(on);
}

}  // namespace

int UIManager::FirstTime() { return eng::Prefs::getInt(PrefKeys::FirstTime, 0); }
void UIManager::FirstTime(int value) { eng::Prefs::setInt(PrefKeys::FirstTime, value); }

void UIManager::awake() {
  GameController::onHome.subscribe(this, &UIManager::Home);
  GameController::onGameplay.subscribe(this, &UIManager::Gameplay);
  GameController::OnRevive.subscribe(this, &UIManager::Gameplay);
  Haptics::Init();
}

void UIManager::start() {
  CoinsManager* wallet = CoinsManager::Instance();
  if (wallet && wallet->Coins() >= kHandCoins && FirstTime() == 0) {
    FirstTime(1);
    setActive(Hand, true);
  }
  eng::Application::setTargetFrameRate(60);
  if (isLoadingCheck) return;
  setActive(splashLoadingScreen, true);
  setActive(gameplayLoadingScreen, true);
  // The bridge outlives scene loads, so its counter tells the app's first load from later ones.
  int& splashCounter = MediationManager::splashCounter.get();
  if (splashCounter != 0) {
    invoke("HideGameplayLoading", kGameplayLoadingSeconds, [this] { setActive(gameplayLoadingScreen, false); });
  } else {
    splashCounter = 1;
    invoke("HideSplashLoading", kSplashLoadingSeconds, [this] { setActive(splashLoadingScreen, false); });
  }
}

void UIManager::Home() { ActivePanel(false, true, false, false, false); }

void UIManager::ActivePanel(bool gameplay, bool home, bool complete, bool fail, bool completeOpenWorld) {
  setActive(gamplayPanel, gameplay);
  setActive(homePanel, home);
  setActive(competePanel, complete);
  setActive(levelFailPanel, fail);
  setActive(openWorldCompletePanel, completeOpenWorld);
}

void UIManager::Gameplay() {
  if (ReferenceManager* hub = ReferenceManager::Instance())
    if (auto* character = hub->characterController.get()) setActive(character->cameraAnimatorObject, true);
  levelNo = PlayerPrefManager::GetLevelNumber(PlayerPrefManager::GetSceneName()) + 1;
  eng::Debug::log("LevelNo :" + std::to_string(levelNo));
  if (eng::Text* label = levelNoText.get()) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", levelNo);
    label->text = std::string("Level ") + digits;
  }
  ActivePanel(true, false, false, false, false);
  if (isLizardScene) return;
  if (levelNo == 1)
    for (const auto& insect : endPointInsects) setActive(insect, false);
  else if (levelNo == 2)
    for (const auto& insect : endPointInsects) setActive(insect, true);
}

void UIManager::TapToPlay() { GameController::changeGameState.invoke(GameState::Gameplay); }

}  // namespace game
