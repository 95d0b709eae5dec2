/*
 * Turns coin purchases and gallery picks into a new evolution count or path speed, and saves the
 * result. A purchase checks the balance and then the cap before it takes coins, and ends with
 * InitialCash choosing the buttons for what is left. Gallery picks arrive through an event and
 * reach the same ApplyLevel without those checks. awake loads or seeds the saved values that start
 * then shows.
 */
#include "game/economy/upgarde_manager.h"

#include <string>

#include "engine/path/path_mover.h"
#include "engine/prefs/prefs.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/galary_manager.h"
#include "game/flow/haptics.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/ui_manager.h"

namespace game {
namespace {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.get()) g->setActive(on);
}
void setText(const eng::Ref<eng::Text>& text, int value) {
  if (eng::Text* t = text.get()) t->text = std::to_string(value);
}
void upgradeFeedback() {
  Haptics::Nope();
  if (SoundManager* s = SoundManager::Get()) s->PlayOneShot(s->upGrade, 1);
}
// Falls back to the saved coins when there is no wallet, so the buttons can still be judged; a
// purchase itself needs the wallet.
int balance() {
  CoinsManager* wallet = CoinsManager::Instance();
  return wallet ? wallet->Coins() : PlayerPrefManager::Coins();
}

}  // namespace

int UpgardeManager::StartGame() { return eng::Prefs::getInt(PrefKeys::StartGame1, 0); }
void UpgardeManager::StartGame(int value) { eng::Prefs::setInt(PrefKeys::StartGame1, value); }
int UpgardeManager::UpgradeFactorOfCharacter() { return eng::Prefs::getInt(PrefKeys::UpgradeFactorOfCharacternew, 0); }
void UpgardeManager::UpgradeFactorOfCharacter(int value) {
  eng::Prefs::setInt(PrefKeys::UpgradeFactorOfCharacternew, value);
}
int UpgardeManager::UpgardeCount() { return eng::Prefs::getInt(PrefKeys::UpgardeCount, 0); }
void UpgardeManager::UpgardeCount(int value) { eng::Prefs::setInt(PrefKeys::UpgardeCount, value); }
int UpgardeManager::UpgardePrice() { return eng::Prefs::getInt(PrefKeys::UpgardePrice, 0); }
void UpgardeManager::UpgardePrice(int value) { eng::Prefs::setInt(PrefKeys::UpgardePrice, value); }

void UpgardeManager::awake() {
  if (!instace.get()) instace = eng::Ref<UpgardeManager>(this);

  // Runs once per installation's saved values: StartGame stays 1 afterwards, and the factor of 2
  // makes the early price rise on every second purchase.
  if (StartGame() == 0) {
    StartGame(1);
    UpgradeFactorOfCharacter(2);
  }

  const std::string scene = PlayerPrefManager::GetSceneName();
  auto* character = characterController.get();
  // Before the character has stored its first evolution count, the prices start afresh.
  if (eng::Prefs::getInt(PrefKeys::LevelOfChara(scene), 0) == 0) {
    if (character && character->currentLevelCount <= kEarlyCount) UpgardeCount(0);
    // The price is shared by all scenes while the evolution count is per scene, so entering a
    // scene without a stored count puts the shared price back to charcterPrice.
    UpgardePrice(charcterPrice);
  }

  eng::PathMover* mover = character ? character->splineMove.get() : nullptr;
  // Speed levels start at 1, so 0 means this scene has no saved speed yet. The speed set on the
  // component is then stored as level 1.
  if (const int saved = eng::Prefs::getInt(PrefKeys::SpeedLevel(scene), 0); saved != 0) {
    speedLevel = saved;
    speed = eng::Prefs::getFloat(PrefKeys::Speed(scene), 0.0f);
  } else {
    speedLevel = 1;
    eng::Prefs::setFloat(PrefKeys::Speed(scene), speed);
    eng::Prefs::setInt(PrefKeys::SpeedLevel(scene), 1);
  }
  if (mover) mover->changeSpeed(speed);

  GalarySystem::GalaryManager::onCharacterUpdate.subscribe(this, &UpgardeManager::UpDateCaharcterByStore);
}

void UpgardeManager::start() {
  setText(priceTextOfCharacter, UpgardePrice());
  if (auto* character = characterController.get()) {
    setText(levelText, character->currentLevelCount);
    if (eng::PathMover* mover = character->splineMove.get()) mover->changeSpeed(speed);
  }
  setText(priceTextOfSpeed, speedPrice);
  setText(levelTextofSpeed, speedLevel);
  InitialCash();
}

// onCharacterUpGrade is emptied completely, but the gallery's event loses only this manager's
// handler. The published slot is cleared only by its owner, so destroying a second manager leaves
// the first one reachable.
void UpgardeManager::onDestroy() {
  onCharacterUpGrade.clear();
  GalarySystem::GalaryManager::onCharacterUpdate.unsubscribe(this, &UpgardeManager::UpDateCaharcterByStore);
  if (instace.get().get() == this) instace = eng::Ref<UpgardeManager>();
}

void UpgardeManager::InitialCash() {
  CheckCash(UpgardePrice(), adButtonOfCharacter, cashSpriteCharacter);
  CheckCash(kSpeedButtonCash, adButtonOfSpeed, cashSpritespeed);
}

void UpgardeManager::CheckCash(int price, const eng::Ref<eng::GameObject>& AdButton,
                               const eng::Ref<eng::GameObject>& CashButton) {
  // A balance equal to the price is enough: 20 coins for a price of 20 show the cash button.
  if (balance() < price) {
    CashTest(CashButton, AdButton);
    return;
  }
  setActive(AdButton, false);
  setActive(CashButton, true);
}

void UpgardeManager::CashTest(const eng::Ref<eng::GameObject>& CashButton, const eng::Ref<eng::GameObject>& AdButton) {
  ReferenceManager* hub = ReferenceManager::Instance();
  LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
  // The advertisement is offered only from level number 1 up. Before that, or without a level
  // manager, the cash button stays although coins are short, and the purchase methods refuse the
  // click by their own balance check.
  if (levels && levels->levelNo > 0) {
    setActive(AdButton, true);
    setActive(CashButton, false);
    return;
  }
  setActive(AdButton, false);
  setActive(CashButton, true);
  eng::Debug::log("Current Level is Less Than One");
}

// Shared by purchases and gallery picks, so both level fields, the scene's saved count and the
// character's own update get the same number. A saved count other than 0 also keeps awake from
// resetting the price.
void UpgardeManager::ApplyLevel(int count) {
  auto* character = characterController.get();
  if (!character) return;
  character->currentLevelCount = count;
  eng::Prefs::setInt(PrefKeys::LevelOfChara(PlayerPrefManager::GetSceneName()), count);
  character->currentLevel = count;
  character->UpgardeLevelOfCharacter(count);
}

bool UpgardeManager::UpgardeCharcter() {
  const int price = UpgardePrice();
  CoinsManager* wallet = CoinsManager::Instance();
  if (!wallet || wallet->Coins() < price) {
    eng::Debug::logWarning("Not enough coins for the character upgrade: it costs " + std::to_string(price) +
                           ", the balance is " + std::to_string(balance()));
    return false;
  }
  if (ReferenceManager* hub = ReferenceManager::Instance())
    if (UIManager* ui = hub->uIManager.get()) setActive(ui->Hand, false);
  auto* character = characterController.get();
  if (!character) {
    eng::Debug::logError("UpgardeManager: no character to upgrade");
    return false;
  }
  // The number of insects caps the count: with 12 insects, a character at 12 is refused before any
  // coins are taken.
  if (character->currentLevelCount >= static_cast<int>(character->insects.size())) {
    eng::Debug::log("FinalUp");
    return false;
  }
  // Counted by the level before the upgrade, so the purchase from 5 to 6 still adds a step, while
  // UpGradePrice already sees 6 and raises the price at once.
  if (character->currentLevelCount <= kEarlyCount) UpgardeCount(UpgardeCount() + 1);
  upgradeFeedback();
  if (eng::ParticleEffect* p = character->upGradelevelParticle.get()) p->play();
  const int count = character->currentLevelCount + 1;
  wallet->DecCoins(price);
  setText(levelText, count);
  ApplyLevel(count);
  if (eng::GameObject* ui = characterUi.get()) eng::tween::restartById(*ui, "Pop");
  // The order matters: UpGradePrice reads the count that ApplyLevel stored, and InitialCash needs
  // both the new price and the reduced balance.
  UpGradePrice();
  InitialCash();
  onCharacterUpGrade.invoke(count - 1);
  return true;
}

void UpgardeManager::UpGradePrice() {
  auto* character = characterController.get();
  const int count = character ? character->currentLevelCount : 1;
  // With factor 2, a step counter of 0, count 1 and price 20, the second purchase raises the price
  // to 25 and the fourth to 30. The fifth lands on count 6, and from there each purchase adds 5.
  if (count <= kEarlyCount) {
    if (UpgardeCount() == UpgradeFactorOfCharacter()) {
      UpgardePrice(UpgardePrice() + kPriceStep);
      UpgardeCount(0);
    }
  } else {
    UpgardePrice(UpgardePrice() + kPriceStep);
  }
  setText(priceTextOfCharacter, UpgardePrice());
}

void UpgardeManager::UpDateCaharcterByStore(int32_t id) {
  // Runs before ApplyLevel, so the price rule goes by the count the character had before the pick.
  UpGradePrice();
  upgradeFeedback();
  ApplyLevel(id + 1);
  onCharacterUpGrade.invoke(id);
}

bool UpgardeManager::UpgardeSpeed() {
  CoinsManager* wallet = CoinsManager::Instance();
  if (!wallet || wallet->Coins() < speedPrice) {
    eng::Debug::logWarning("Not enough coins for the speed upgrade: it costs " + std::to_string(speedPrice) +
                           ", the balance is " + std::to_string(balance()));
    return false;
  }
  // The cap is a bound, not an exact value: 0.15 steps from most starting speeds never land on it.
  if (speed + kSpeedStep > kMaxSpeed + 1e-4f) {
    // From speed 5, 33 upgrades reach about 9.95; the next would give 10.10, so it is refused and
    // costs nothing.
    eng::Debug::logWarning("The speed upgrade is at its top speed");
    return false;
  }
  upgradeFeedback();
  speed += kSpeedStep;
  // Without a mover the upgrade still counts, because the saved speed is handed to the mover in a
  // later awake.
  if (auto* character = characterController.get())
    if (eng::PathMover* mover = character->splineMove.get()) mover->changeSpeed(speed);
  ++speedLevel;
  const std::string scene = PlayerPrefManager::GetSceneName();
  // Both values are written together, since awake reads the saved speed only when the saved level
  // is not 0.
  eng::Prefs::setInt(PrefKeys::SpeedLevel(scene), speedLevel);
  eng::Prefs::setFloat(PrefKeys::Speed(scene), speed);
  wallet->DecCoins(speedPrice);
  InitialCash();
  setText(levelTextofSpeed, speedLevel);
  if (eng::GameObject* ui = speedUi.get()) eng::tween::restartById(*ui, "Pop");
  return true;
}

}  // namespace game
