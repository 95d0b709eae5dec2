/*
 * Drives the panels of a level from game announcements. Handlers subscribed in awake either switch
 * panels at once or start a coroutine that spaces out the interstitial, sounds, panels and
 * buttons. Gameplay sets levelNo, which the later end-of-level sequences and SceneLoad read, so it
 * has to run before them. Preferences carry counters and one-time flags across scene loads, while
 * rewarded ads come back through callbacks that pay coins.
 */
#include "game/flow/ui_manager.h"

#include <cstdio>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/ads/mediation_manager.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/galary_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/haptics.h"
#include "game/flow/level_manager.h"
#include "game/flow/levelprogression.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/util/two_digits.h"

namespace game {
namespace {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.get()) g->setActive(on);
}
// Takes a pointer to member so that callers can name a clip without holding the service; it is
// resolved only once the service is known to exist.
void play(const eng::AudioClip SoundManager::*clip, float volume) {
  if (SoundManager* s = SoundManager::Get()) s->PlayOneShot(s->*clip, volume);
}
// The button feedback: the button clip at half volume and a short nope pulse.
void buttonFeedback() {
  play(&SoundManager::buttonClip, 0.5f);
  Haptics::Nope();
}
VANTORIX::CharacterController3::CharacterController* character() {
  ReferenceManager* hub = ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}
void interstitial() {
  if (MediationManager* ads = MediationManager::Instance()) ads->ShowIntersitial();
}
void refreshUpgradeButtons() {
  if (UpgardeManager* upgrades = UpgardeManager::Instance()) upgrades->InitialCash();
}
void grant(int amount) {
  // Coins go in before the upgrade buttons refresh, so the refresh runs against the new balance.
  // The refresh happens even without a wallet.
  if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddCoins(amount);
  refreshUpgradeButtons();
}

}  // namespace

int UIManager::FirstTime() { return eng::Prefs::getInt(PrefKeys::FirstTime, 0); }
void UIManager::FirstTime(int value) { eng::Prefs::setInt(PrefKeys::FirstTime, value); }
// Saved count of finished open-world levels since the special popup last completed its sequence;
// OpenWorldCompleteDelay raises and resets it.
int UIManager::LevelCounter() { return eng::Prefs::getInt(PrefKeys::LevelCounter, 0); }
void UIManager::LevelCounter(int value) { eng::Prefs::setInt(PrefKeys::LevelCounter, value); }
int UIManager::BanerCount() { return eng::Prefs::getInt(PrefKeys::BanerCount, 0); }
void UIManager::BanerCount(int value) { eng::Prefs::setInt(PrefKeys::BanerCount, value); }

void UIManager::awake() {
  GameController::onHome.subscribe(this, &UIManager::Home);
  GameController::onGameplay.subscribe(this, &UIManager::Gameplay);
  // A revive uses the same handler as a fresh start, so it recomputes the level number and closes
  // the fail panel.
  GameController::OnRevive.subscribe(this, &UIManager::Gameplay);
  GameController::onLevelComplete.subscribe(this, &UIManager::OnLevelComplete);
  GameController::onLevelFail.subscribe(this, &UIManager::LevelFail);
  GameController::onCompleteOpenWorldLevel.subscribe(this, &UIManager::OnCompleteOpenWorldLevel);
  Levelprogression::OnCompleteProgression.subscribe(this, &UIManager::ButtonStateChange);
  Haptics::Init();
}

void UIManager::onDestroy() {
  // The class-wide announcements outlive this scene; owner-bound entries are skipped anyway,
  // but leaving none behind keeps the lists short across many reloads.
  GameController::onHome.unsubscribe(this, &UIManager::Home);
  // Each entry mirrors a subscription in awake with the same owner and method; change the two
  // lists together.
  GameController::onGameplay.unsubscribe(this, &UIManager::Gameplay);
  GameController::OnRevive.unsubscribe(this, &UIManager::Gameplay);
  GameController::onLevelComplete.unsubscribe(this, &UIManager::OnLevelComplete);
  GameController::onLevelFail.unsubscribe(this, &UIManager::LevelFail);
  GameController::onCompleteOpenWorldLevel.unsubscribe(this, &UIManager::OnCompleteOpenWorldLevel);
  Levelprogression::OnCompleteProgression.unsubscribe(this, &UIManager::ButtonStateChange);
}

void UIManager::start() {
  if (MediationManager* ads = MediationManager::Instance()) ads->ShowBanner();
  CoinsManager* wallet = CoinsManager::Instance();
  // The hand hint appears once per saved profile. Below kHandCoins the flag stays 0, so the test
  // is repeated at the next scene start.
  if (wallet && wallet->Coins() >= kHandCoins && FirstTime() == 0) {
    FirstTime(1);
    setActive(Hand, true);
  }
  eng::Application::setTargetFrameRate(60);
  // Scenes with this flag set skip both loading screens and leave the load counter alone; the
  // banner, hint and frame rate above still apply.
  if (isLoadingCheck) return;
  setActive(splashLoadingScreen, true);
  setActive(gameplayLoadingScreen, true);
  // The bridge outlives scene loads, so its counter tells the app's first load from later ones.
  int& splashCounter = MediationManager::splashCounter.get();
  // Zero means the first load that got this far. The name is a reference to the shared counter, so
  // the 1 written below is what later scenes see.
  if (splashCounter != 0) {
    invoke("HideGameplayLoading", kGameplayLoadingSeconds, [this] { setActive(gameplayLoadingScreen, false); });
  } else {
    splashCounter = 1;
    invoke("HideSplashLoading", kSplashLoadingSeconds, [this] { setActive(splashLoadingScreen, false); });
  }
}

void UIManager::Home() { ActivePanel(false, true, false, false, false); }

// Writes all five panels on each call, so a panel left open by an earlier state is closed unless
// its argument is true. The arguments are positional booleans; keep their order when adding one.
void UIManager::ActivePanel(bool gameplay, bool home, bool complete, bool fail, bool completeOpenWorld) {
  setActive(gamplayPanel, gameplay);
  setActive(homePanel, home);
  setActive(competePanel, complete);
  setActive(levelFailPanel, fail);
  setActive(openWorldCompletePanel, completeOpenWorld);
}

void UIManager::Gameplay() {
  if (auto* c = character()) setActive(c->cameraAnimatorObject, true);
  // The saved number counts from zero: a stored 0 becomes level 1. The rules for ads, insects and
  // the race use this one-based value.
  levelNo = PlayerPrefManager::GetLevelNumber(PlayerPrefManager::GetSceneName()) + 1;
  eng::Debug::log("LevelNo :" + std::to_string(levelNo));
  if (eng::Text* label = levelNoText.get()) {
    label->text = "Level " + twoDigits(levelNo);
  }
  ActivePanel(true, false, false, false, false);
  if (isLizardScene) return;
  // Only levels 1 and 2 touch the end-point insects: hidden on the first, shown on the second.
  // From level 3 on they keep the state the scene gave them.
  if (levelNo == 1)
    for (const auto& insect : endPointInsects) setActive(insect, false);
  else if (levelNo == 2)
    for (const auto& insect : endPointInsects) setActive(insect, true);
}

// Announces the state change and leaves the panels alone; they switch when the gameplay
// announcement reaches Gameplay.
void UIManager::TapToPlay() { GameController::changeGameState.invoke(GameState::Gameplay); }

// --- level complete ----------------------------------------------------------------------------

void UIManager::OnLevelComplete() { startCoroutine(LevelCompleteDelay()); }

eng::Routine UIManager::LevelCompleteDelay() {
  co_await eng::WaitForSeconds{1.0};
  // Level 1 shows no interstitial, but both waits still run, so the completion sequence starts 1.3
  // seconds after the announcement either way.
  if (levelNo > 1) interstitial();
  co_await eng::WaitForSeconds{0.3};
  co_await CompleteSequence();
}

eng::Routine UIManager::CompleteSequence() {
  ReferenceManager* hub = ReferenceManager::Instance();
  LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
  // The complete panel is left out only in an ordinary scene whose level manager reports -1; a
  // missing level manager still shows it.
  if (isLizardScene || !levels || levels->levelNo != -1) {
    ActivePanel(false, false, true, false, false);
    co_await eng::WaitForSeconds{0.5};
  } else {
    co_await eng::WaitForSeconds{0.2};
  }
  if (isLizardScene) {
    if (auto* c = character())
      if (eng::ParticleEffect* win = c->win.get()) win->play();
  } else {
    Haptics::Pop();
    play(&SoundManager::progression, 0.5f);
    // Looked up again because the coroutine was suspended since the first lookup, and the hub may
    // have changed in those frames.
    hub = ReferenceManager::Instance();
    if (Levelprogression* progression = hub ? hub->levelprogression.get() : nullptr) progression->UpdateProgressionBar();
  }
  co_await eng::WaitForSeconds{3.0};
  // OneTime works as a saved one-shot request: 1 opens the new insect panel in place of the next
  // button and is then cleared. With the complete panel shown, this point comes 1.3 + 0.5 + 3.0 =
  // 4.8 seconds after the level ended.
  if (eng::Prefs::getInt(PrefKeys::OneTime, 0) == 1) {
    NewInsectPanel();
    eng::Prefs::setInt(PrefKeys::OneTime, 0);
  } else {
    setActive(nextButton, true);
  }
}

// --- fail ----------------------------------------------------------------------------------------

void UIManager::LevelFail() { startCoroutine(FailDelay()); }

eng::Routine UIManager::FailDelay() {
  // The tutorials close immediately, while the fail panel waits 1.7 + 0.3 = 2.0 seconds, with the
  // interstitial requested in between.
  setActive(hurdleTutorialPanel, false);
  setActive(boosterTutorialPanel, false);
  setActive(cageTutorialPanel, false);
  co_await eng::WaitForSeconds{1.7};
  interstitial();
  co_await eng::WaitForSeconds{0.3};
  ActivePanel(false, false, false, true, false);
}

// --- open-world end ------------------------------------------------------------------------------

void UIManager::TakeSpecialItemOff() {
  // This call is static and takes effect without a gallery manager; the second step needs the one
  // in the hub.
  GalarySystem::GalaryManager::SpecialItemUnlock(0);
  ReferenceManager* hub = ReferenceManager::Instance();
  if (GalarySystem::GalaryManager* galary = hub ? hub->galaryManager.get() : nullptr) galary->UpGradeSpecialItem(0);
}

void UIManager::OnCompleteOpenWorldLevel() { startCoroutine(OpenWorldCompleteDelay()); }

eng::Routine UIManager::OpenWorldCompleteDelay() {
  // The special item is taken off before the first wait, so its state is already reset when the
  // interstitial or a panel appears.
  TakeSpecialItemOff();
  co_await eng::WaitForSeconds{0.5};
  if (levelNo > 3) interstitial();
  co_await eng::WaitForSeconds{0.3};
  LevelCounter(LevelCounter() + 1);
  // Saved counts 0 and 1 rise to 1 and 2 and lead to the normal panel; a saved 2 becomes 3 and
  // brings up the special popup. A lizard scene counts too but gets the normal panel.
  if (LevelCounter() < 3 || isLizardScene) {
    co_await OpenWorldPanel();
    co_return;
  }
  setActive(specialPopUpItem, true);
  buttonFeedback();
  co_await eng::WaitForSeconds{3.0};
  // The counter returns to 0 only after the popup has stood for three seconds, just before the
  // decline button appears.
  LevelCounter(0);
  setActive(noThankx, true);
}

// Shared end of both routes, reached directly or after the popup is dismissed. The open-world
// characters and the AI group are switched off before the panel shows.
eng::Routine UIManager::OpenWorldPanel() {
  co_await eng::WaitForSeconds{0.2};
  if (auto* c = character()) {
    setActive(c->openWorldCharacters, false);
    setActive(c->offAllAi, false);
  }
  ActivePanel(false, false, false, false, true);
}

void UIManager::CompletePanel() { DisablePopPanel(); }

void UIManager::DisablePopPanel() {
  setActive(specialPopUpItem, false);
  // The coroutine waits 0.2 seconds before showing the panel, so the count and the button feedback
  // below take effect first.
  startCoroutine(OpenWorldPanel());
  GalarySystem::GalaryManager::TotalSpecialItemUnlock(GalarySystem::GalaryManager::TotalSpecialItemUnlock() + 1);
  buttonFeedback();
}

// --- rewarded coins ------------------------------------------------------------------------------

void UIManager::RewardedAdsCharacter() {
  if (MediationManager* ads = MediationManager::Instance())
    ads->Showreardedad([self = eng::Ref<UIManager>(this)] {
      // The callback holds a Ref rather than a bare this: if the reward arrives after the scene
      // and this manager are gone, it does nothing.
      if (self) self->AddCashCharacterUpgrade();
    });
}

void UIManager::RewardedAdsCharacterSpeed() {
  if (MediationManager* ads = MediationManager::Instance())
    ads->Showreardedad([self = eng::Ref<UIManager>(this)] {
      if (self) self->AddCashSpeedUpgrade();
    });
}

// Pays exactly the current character upgrade price, so the reward covers one upgrade at that
// price.
void UIManager::AddCashCharacterUpgrade() { grant(UpgardeManager::UpgardePrice()); }

void UIManager::AddCashSpeedUpgrade() {
  UpgardeManager* upgrades = UpgardeManager::Instance();
  // The speed price is a member of the upgrade manager, so without that manager nothing is paid.
  if (upgrades) grant(upgrades->speedPrice);
}

// --- lizard offer --------------------------------------------------------------------------------

void UIManager::ButtonStateChange() {
  // Remembered for ChangeButton, which from now on shows the lizard button in place of the
  // ordinary next button.
  switchButton = true;
  setActive(nextButton, false);
  PopUpLizardPanel();
  // Switched before the particle effect starts; nothing in this class switches the canvas back.
  if (eng::Canvas* c = canvas.get()) c->renderMode = eng::RenderMode::ScreenSpaceCamera;
  if (eng::ParticleEffect* p = particle.get()) p->play();
}

void UIManager::PopUpLizardPanel() {
  Haptics::Nope();
  play(&SoundManager::buttonClip, 0.5f);
  setActive(popUpForLizardScene, true);
  setActive(MainCanvus, false);
  // The decline button follows the offer by three seconds.
  invoke("ShowNoThanksLizard", 3.0, [this] { setActive(noThanksLizard, true); });
}

void UIManager::RewardedAdsOfLizard() {
  buttonFeedback();
  startCoroutine(ClaimLizard());
}

eng::Routine UIManager::ClaimLizard() {
  // Hidden before the ad is requested, so the same button cannot ask for a second one.
  setActive(letsclaimButton, false);
  if (MediationManager* ads = MediationManager::Instance())
    ads->Showreardedad([self = eng::Ref<UIManager>(this)] {
      if (self) self->RewardedAdsLizard();
    });
  co_await eng::WaitForSeconds{0.3};
  if (eng::ParticleEffect* p = particle.get()) p->play();
  setActive(letsPlayLizard, true);
  Haptics::Nope();
  play(&SoundManager::upGrade, 0.5f);
}

void UIManager::RewardedAdsLizard() {
  UpgardeManager* upgrades = UpgardeManager::Instance();
  if (upgrades) grant(upgrades->speedPrice);
}

void UIManager::ShowSplash() {
  // Resets the special item before the splash takes the place of the offer.
  TakeSpecialItemOff();
  buttonFeedback();
  setActive(popUpForLizardScene, false);
  setActive(splashScreen, true);
}

void UIManager::ChangeButton() {
  // Exactly one of the two buttons is shown, since both lines read the same flag with opposite
  // sense.
  setActive(nextButton, !switchButton);
  setActive(nextButtonlizad, switchButton);
}

void UIManager::NewInsectPanel() {
  Haptics::Nope();
  play(&SoundManager::buttonClip, 0.5f);
  setActive(newInsectPanel, true);
  // The main canvas gives way to the panel, as it does for the lizard offer.
  setActive(MainCanvus, false);
}

// --- scene jumps ---------------------------------------------------------------------------------

void UIManager::OnClickOpenRaceScene() { eng::SceneManager::loadScene(kRaceSceneIndex); }

void UIManager::OnClickOpenWorldBackButton() {
  // The item reset and the splash come before the load call, because this object belongs to the
  // scene being replaced.
  TakeSpecialItemOff();
  setActive(OpenWorldSplashScreen, true);
  setActive(MainCanvus, false);
  eng::SceneManager::loadScene(kMainSceneIndex);
}

}  // namespace game
