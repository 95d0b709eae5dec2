/*
 * Handles the clicks on a gallery item and its purchase. A click on a locked item starts a payment
 * in coins or by video, and a click on an unlocked one asks the gallery manager to select it. Both
 * purchase routes end in ChangeLockState, which saves the unlock and then tells the manager.
 * SetUnlockState is the way back: the manager calls it on the item that becomes selected.
 */
#include "game/economy/galary_item.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "game/ads/mediation_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/galary_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"

namespace GalarySystem {
namespace {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.get()) g->setActive(on);
}
template <class W>
void showWidget(const eng::Ref<W>& w, bool on) {
  if (W* widget = w.get()) widget->gameObject().setActive(on);
}
GalaryManager* manager() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->galaryManager.get() : nullptr;
}

}  // namespace

// True means unlocked. A key that was not saved yet reads 0, so a new item starts locked.
bool GalaryItem::Lock() const {
  return eng::Prefs::getInt(game::PrefKeys::GalleryItem(gameObject().name()), 0) == 1;
}
void GalaryItem::Lock(bool unlocked) const {
  eng::Prefs::setInt(game::PrefKeys::GalleryItem(gameObject().name()), unlocked ? 1 : 0);
}

void GalaryItem::awake() {
  // The manager uses this number as an index into its item and profile lists, so the order of the
  // siblings must match both.
  idCharacter = transform().getSiblingIndex();
  if (!selectionButton) {
    eng::Debug::logError("Galary Button Not Assigned");
    return;
  }
  if (storeItemType == StoreItemType::SpecialItem)
    selectionButton->onClick.addListener(this, [this] { OnItemClick(); });
  else
    selectionButton->onClick.addListener(this, [this] { OnClick(); });
}

void GalaryItem::SetData(const ThemeSystem::FIghtingSystem::InsectProfile& profile) {
  paymentMethod = profile.paymentMethod;
  // An unlocked item needs no price or badge. For a locked one, the price is taken from the
  // profile when it is sold for coins; an ad item keeps the price it had.
  if (Lock()) {
    if (eng::Image* picture = characterImage.get()) picture->sprite = profile.insectPicture;
    showWidget(paymentSprite, false);
    showWidget(cashPriceText, false);
  } else {
    if (paymentMethod == PaymentMethod::Ads) {
      if (eng::Image* badge = paymentSprite.get()) badge->sprite = profile.adSprite;
      showWidget(cashPriceText, false);
    } else {
      if (eng::Image* badge = paymentSprite.get()) badge->sprite = profile.cashSprite;
      if (eng::Text* label = cashPriceText.get()) label->text = std::to_string(profile.price);
      price = profile.price;
    }
    showWidget(paymentSprite, true);
    if (eng::Image* picture = characterImage.get()) picture->sprite = profile.insectPicture;
  }
  dataSaved = true;
}

bool GalaryItem::CheckUnlockMethod() {
  return paymentMethod == PaymentMethod::Ads ? UnlockOnAd() : UnlockOnCash();
}

bool GalaryItem::UnlockOnCash() {
  game::CoinsManager* wallet = game::CoinsManager::Instance();
  // The wallet takes coins without a check, so the balance is tested first. With a price of 300
  // and 250 coins this returns false and nothing changes.
  if (!wallet || !wallet->CanDoTransaction(price)) {
    eng::Debug::log("You Don't Have Cash Please Watch Rewarded Video");
    return false;
  }
  // The unlock is saved and announced before the coins are taken, so code reacting to it still
  // runs ahead of the payment.
  ChangeLockState();
  wallet->DecCoins(price);
  return true;
}

// True means that the video was asked for, not that the item is open. The unlock happens in the
// callback, which tests its reference because the item may be destroyed by then.
bool GalaryItem::UnlockOnAd() {
  game::MediationManager* ads = game::MediationManager::Instance();
  if (!ads) return false;
  ads->Showreardedad([self = eng::Ref<GalaryItem>(this)] {
    if (self) self->ChangeLockState();
  });
  return true;
}

void GalaryItem::ChangeLockState() {
  Lock(true);
  showWidget(paymentSprite, false);
  GalaryManager* galary = manager();
  if (storeItemType == StoreItemType::SpecialItem) {
    // This flag lets the special item tab show a picture, so it is saved along with the purchase.
    GalaryManager::SpecialItemUnlock(1);
    if (galary) galary->UpGradeSpecialItem(idCharacter);
    if (SoundManager* s = SoundManager::Get()) s->PlayOneShot(s->upGrade, 1);
    return;
  }
  if (galary) galary->UpGradeChaacter(idCharacter);
  // Levels are shown from 1: the item with id 4 writes 5.
  if (game::UpgardeManager* upgrades = game::UpgardeManager::Instance())
    if (eng::Text* label = upgrades->levelText.get()) label->text = std::to_string(idCharacter + 1);
}

void GalaryItem::SetUnlockState(const ThemeSystem::FIghtingSystem::InsectProfile* profile) {
  Lock(true);
  // A missing profile still leaves the item unlocked and framed; its picture and payment method
  // just stay as they were.
  if (profile) {
    paymentMethod = profile->paymentMethod;
    if (eng::Image* picture = characterImage.get()) picture->sprite = profile->insectPicture;
    dataSaved = true;
  }
  showWidget(paymentSprite, false);
  showWidget(cashPriceText, false);
  setActive(lockSprite, false);
  if (eng::Button* b = selectionButton.get()) b->interactable = true;
  setActive(outerCharacterImage, true);
}

void GalaryItem::ResetSelectedOuter() { setActive(outerCharacterImage, false); }

void GalaryItem::restartTween() {
  if (eng::GameObject* go = animation.get()) eng::tween::restartById(*go, "Pop");
}

void GalaryItem::OnClick() {
  eng::Debug::log("OnCick");
  restartTween();
  GalaryManager* galary = manager();
  // A click on the insect already selected plays the tween and does nothing more.
  if (galary && galary->ContainId(idCharacter)) return;
  if (!Lock()) {
    // The result is not needed here, since ChangeLockState passes a successful purchase on to the
    // manager.
    CheckUnlockMethod();
    return;
  }
  if (galary) galary->UpGradeChaacter(idCharacter);
  setActive(outerCharacterImage, true);
}

void GalaryItem::OnItemClick() {
  restartTween();
  if (!Lock()) {
    CheckUnlockMethod();
    return;
  }
  if (GalaryManager* galary = manager()) galary->UpGradeSpecialItem(idCharacter);
  setActive(outerCharacterImage, true);
}

void GalaryItem::RestPrice(int32_t newPrice) {
  price = newPrice;
  // An ad item stores the new price too, but its label is left alone.
  if (paymentMethod == PaymentMethod::Cash)
    if (eng::Text* label = cashPriceText.get()) label->text = std::to_string(newPrice);
}

}  // namespace GalarySystem
