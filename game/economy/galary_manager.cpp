/*
 * Runs the gallery screen: it keeps the two item lists in step with their profiles, the saved
 * unlock counts and the current selection. A clicked insect is announced through
 * onCharacterUpdate, and the selection moves when the upgrade manager's onCharacterUpGrade event
 * reaches SelectedCharacter. Special items are simpler: UpGradeSpecialItem saves the id, announces
 * it and selects the item directly. One picture is shared by both tabs, so the last call to
 * showPicture decides what is seen. awake must seed the saved values of a first run before
 * Initialize reads them.
 */
#include "game/economy/galary_manager.h"

#include <algorithm>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/ads/mediation_manager.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"

namespace GalarySystem {
namespace {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;
using game::PrefKeys::GalleryItem;
namespace Keys = game::PrefKeys;

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.get()) g->setActive(on);
}
int balance() {
  game::CoinsManager* wallet = game::CoinsManager::Instance();
  // With no wallet in the scene the balance comes from the saved player data instead.
  return wallet ? wallet->Coins() : game::PlayerPrefManager::Coins();
}
void setButtonSprite(const eng::Ref<eng::Button>& button, const std::string& sprite) {
  if (eng::Button* b = button.get())
    if (auto* image = b->getComponent<eng::Image>()) image->sprite = sprite;
}

}  // namespace

// These accessors go straight to the saved values and keep no copy in memory, so a change is seen
// by the next reader at once. A value not saved yet reads 0.
int GalaryManager::GameStart() { return eng::Prefs::getInt(Keys::GameStart, 0); }
void GalaryManager::GameStart(int value) { eng::Prefs::setInt(Keys::GameStart, value); }
int GalaryManager::PurchesCash() { return eng::Prefs::getInt(Keys::PurchesCash, 0); }
void GalaryManager::PurchesCash(int value) { eng::Prefs::setInt(Keys::PurchesCash, value); }
int GalaryManager::TotalSpecialItemUnlock() { return eng::Prefs::getInt(Keys::TotalSpecialItemUnlock, 0); }
void GalaryManager::TotalSpecialItemUnlock(int value) { eng::Prefs::setInt(Keys::TotalSpecialItemUnlock, value); }
int GalaryManager::GallaryIndecator() { return eng::Prefs::getInt(Keys::GallaryIndecator, 0); }
void GalaryManager::GallaryIndecator(int value) { eng::Prefs::setInt(Keys::GallaryIndecator, value); }
int32_t GalaryManager::SpecialItemId() { return eng::Prefs::getInt(Keys::SpecialItemId, 0); }
void GalaryManager::SpecialItemId(int32_t id) { eng::Prefs::setInt(Keys::SpecialItemId, id); }
int GalaryManager::SpecialItemUnlock() { return eng::Prefs::getInt(Keys::SpecialItemUnlock, 0); }
void GalaryManager::SpecialItemUnlock(int value) { eng::Prefs::setInt(Keys::SpecialItemUnlock, value); }
// The key contains the scene name, so each scene has its own progress. The result is a count, not
// an index: callers subtract 1 to get the item, and 0 means that nothing is saved yet.
int GalaryManager::MaxMergedCharacter() {
  return eng::Prefs::getInt(Keys::LevelOfChara(game::PlayerPrefManager::GetSceneName()), 0);
}

// Gives null for missing profile data or an index outside the list, so callers can pass a computed
// index and test the result. A type other than Character reads the special list.
const ThemeSystem::FIghtingSystem::InsectProfile* GalaryManager::profileOf(StoreItemType type, int index) const {
  const auto& data = type == StoreItemType::Character ? galleryInsectData : specialInsectData;
  if (!data || index < 0 || index >= static_cast<int>(data->profiles.size())) return nullptr;
  return &data->profiles[static_cast<size_t>(index)];
}

GalaryItem* GalaryManager::itemAt(StoreItemType type, int index) const {
  const auto& list = type == StoreItemType::Character ? characterItems : specialItems;
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

void GalaryManager::showPicture(const std::string& sprite, bool on) {
  if (eng::Image* picture = selectedCharacter.get()) {
    picture->gameObject().setActive(on);
    // Hiding leaves the old sprite in place, so callers can pass an empty name when switching the
    // picture off.
    if (on) picture->sprite = sprite;
  }
}

void GalaryManager::awake() {
  if (eng::Image* picture = selectedCharacter.get()) picture->gameObject().setActive(true);
  game::UpgardeManager::onCharacterUpGrade.subscribe(this, &GalaryManager::SelectedCharacter);
  // Runs once per saved game. The special count starts at 1, which makes the first special item
  // available when Initialize opens that many items.
  if (GameStart() == 0) {
    GameStart(1);
    PurchesCash(kFirstPurchesCash);
    TotalSpecialItemUnlock(1);
  }
  Initialize();
  if (eng::Text* t = purchesCashText.get()) t->text = std::to_string(PurchesCash());
}

void GalaryManager::Initialize() {
  // The count of unlocked special items is also the index of the next one to offer: with 1
  // unlocked, the pop-up shows index 1, the second item.
  SetCurrentItem(TotalSpecialItemUnlock());
  const size_t profiles = galleryInsectData ? galleryInsectData->profiles.size() : 0;
  // A mismatch is logged and the set-up goes on. Lookups past the end of either list answer null,
  // and the loops skip such entries.
  if (profiles != characterItems.size())
    eng::Debug::logError("Fighter Data And Galary Items List Count Does Not Match !!!!! SAFE Retruning ");
  // The lambda limits the early return to the button wiring, so the subscription and the first
  // selection below still take place.
  [&] {
    if (!galaryButton) eng::Debug::logError("Galary Button Not Assigned");
    else galaryButton->onClick.addListener(this, [this] { OpenGalary(); });
    if (!charcaterSelectionButton) eng::Debug::logError("Galary Button Not Assigned");
    else charcaterSelectionButton->onClick.addListener(this, [this] { CharacterContent(); });
    if (!specialItemSelectionButton) {
      eng::Debug::logError("Galary Button Not Assigned");
      return;
    }
    specialItemSelectionButton->onClick.addListener(this, [this] { SpecialItemContent(); });
  }();
  game::GameController::onHome.subscribe(this, &GalaryManager::OnGameStart);
  // The order decides the shared picture. Selecting the special item may show its picture or hide
  // the image, and the insect is selected afterwards, so an insect with a profile ends up on
  // display.
  CharacterContent();
  // This also raises onSpecialItemUpdate during awake, so a listener that subscribes later misses
  // this first call and has to read the saved id itself.
  UpGradeSpecialItem(SpecialItemId());
  // A saved count of 3 selects index 2. A count of 0 would give -1, so it is raised to 0 and the
  // first insect is selected.
  SelectedCharacter(std::max(0, MaxMergedCharacter() - 1));
  UnlockSpecialItem(TotalSpecialItemUnlock());
}

void GalaryManager::start() {
  // The hint is shown once per saved game. It is switched on in start, after awake, because the
  // set-up there goes through SnapTo, which hides it.
  if (balance() >= kIndicatorCoins && GallaryIndecator() == 0) {
    setActive(gallaryIndecation, true);
    GallaryIndecator(1);
  }
  if (eng::Image* picture = selectedCharacter.get()) picture->gameObject().setActive(true);
}

void GalaryManager::onDestroy() {
  // The gallery's own events are emptied completely, while on the events of other classes just
  // this object's handlers are removed. Without that they could still call a destroyed gallery.
  onCharacterUpdate.clear();
  onSpecialItemUpdate.clear();
  game::UpgardeManager::onCharacterUpGrade.unsubscribe(this, &GalaryManager::SelectedCharacter);
  game::GameController::onHome.unsubscribe(this, &GalaryManager::OnGameStart);
}

void GalaryManager::OnGameStart() {
  // Items that already took their data are skipped, including those filled by SetUnlockState when
  // they were selected in the set-up. A later return to the home screen therefore costs little and
  // does not overwrite a price set by RestPrice.
  for (size_t i = 0; i < characterItems.size(); ++i)
    if (GalaryItem* item = characterItems[i].get(); item && !item->IsDataSaved())
      if (const auto* p = profileOf(StoreItemType::Character, static_cast<int>(i))) item->SetData(*p);
  for (size_t i = 0; i < specialItems.size(); ++i)
    if (GalaryItem* item = specialItems[i].get(); item && !item->IsDataSaved())
      if (const auto* p = profileOf(StoreItemType::SpecialItem, static_cast<int>(i))) item->SetData(*p);
}

void GalaryManager::ActivePanel(int type) {
  if (type != 0) {
    eng::Debug::log("Wrong Panel Index ");
    return;
  }
  // Each call flips the panel between open and closed. The flag changes even if the panel object
  // is missing.
  const bool wasOpen = galaryPanel;
  galaryPanel = !wasOpen;
  eng::GameObject* panel = main_galary.get();
  if (!panel) return;
  eng::Transform* second = panel->transform().getChild(1);
  if (wasOpen) {
    if (second) eng::tween::restartById(second->gameObject(), "in");
    panel->setActive(false);
  } else {
    // The panel is switched on before the tween of its second child restarts, so the child is in
    // an active parent when it plays.
    panel->setActive(true);
    if (second) eng::tween::restartById(second->gameObject(), "out");
  }
}

void GalaryManager::OpenGalary() {
  ActivePanel(0);
  SnapTo(MaxMergedCharacter() - 1, static_cast<int>(characterItems.size()));
  // The price of the next insect is read again each time, since it may have changed after the item
  // was filled from its profile.
  if (GalaryItem* current = currentGalaryItem.get())
    if (GalaryItem* next = itemAt(StoreItemType::Character, current->idCharacter + 1))
      next->RestPrice(game::UpgardeManager::UpgardePrice());
}

void GalaryManager::SnapTo(int index, int length) {
  // The hint goes away even when there is nothing to scroll, because this comes before the early
  // returns.
  setActive(gallaryIndecation, false);
  if (length <= 0) return;  // an empty list has nowhere to scroll
  eng::ScrollRect* view = scrollRect.get();
  eng::Scrollbar* bar = view ? view->verticalScrollbar.get() : nullptr;
  if (!bar) return;
  // The first item gives 1 and later ones give less: index 2 of 10 gives 1 - 0.2 = 0.8. Both
  // numbers are cast first, as integer division would drop the fraction.
  const float end = 1.0f - static_cast<float>(index) / static_cast<float>(length);
  eng::tween::toFloat(eng::Ref<eng::Object>(bar), [bar] { return bar->value(); },
                      [bar](float v) { bar->setValue(v); }, end, kSnapSeconds);
}

void GalaryManager::CharacterContent() {
  if (eng::Image* picture = selectedCharacter.get()) picture->gameObject().setActive(true);
  if (eng::UIRect* list = characterContent.get()) list->gameObject().setActive(true);
  if (eng::UIRect* list = specialItemContent.get()) list->gameObject().setActive(false);
  setButtonSprite(specialItemSelectionButton, contentOffButtonSprite);
  setButtonSprite(charcaterSelectionButton, contentOnButtonSprite);
  // The scroll view must hold the insect list before SnapTo moves its bar; the position is worked
  // out from the length of that list.
  if (eng::ScrollRect* view = scrollRect.get()) view->content = characterContent;
  const int index = std::max(0, MaxMergedCharacter() - 1);
  SnapTo(index, static_cast<int>(characterItems.size()));
  if (const auto* p = profileOf(StoreItemType::Character, index)) showPicture(p->insectPicture, true);
}

void GalaryManager::SpecialItemContent() {
  if (eng::UIRect* list = specialItemContent.get()) list->gameObject().setActive(true);
  if (eng::UIRect* list = characterContent.get()) list->gameObject().setActive(false);
  setButtonSprite(charcaterSelectionButton, contentOffButtonSprite);
  setButtonSprite(specialItemSelectionButton, contentOnButtonSprite);
  if (eng::ScrollRect* view = scrollRect.get()) view->content = specialItemContent;
  SnapTo(SpecialItemId(), static_cast<int>(specialItems.size()));
  const auto* p = profileOf(StoreItemType::SpecialItem, SpecialItemId());
  // The picture appears once a special item was bought by a click, which sets this flag. Until
  // then the tab shows none, even though a special item is selected.
  if (SpecialItemUnlock() == 1 && p) showPicture(p->insectPicture, true);
  else showPicture({}, false);
}

void GalaryManager::SelectedCharacter(int32_t index) {
  // The old frame is cleared first. If the same insect is selected again, SetUnlockState below
  // switches its frame back on.
  if (GalaryItem* current = currentGalaryItem.get()) current->ResetSelectedOuter();
  GalaryItem* item = itemAt(StoreItemType::Character, index);
  if (!item) {
    eng::Debug::logWarning("GalaryManager: no insect item " + std::to_string(index));
    return;
  }
  const auto* profile = profileOf(StoreItemType::Character, index);
  // Selecting an item also saves it as unlocked, so an insect reached by merging needs no
  // purchase.
  item->SetUnlockState(profile);
  if (profile) showPicture(profile->insectPicture, true);
  // Must be set before UnlockNext4Character, which finds the item to reprice from the current one.
  currentGalaryItem = eng::Ref<GalaryItem>(item);
  UnlockNext4Character(index);
}

void GalaryManager::UnlockNext4Character(int32_t id) {
  // The range includes its last index and is cut at the end of the list: with 10 items and id 9 it
  // stops at 9.
  const int last = std::min(id + kOpenAhead, static_cast<int>(characterItems.size()) - 1);
  for (int i = 0; i <= last; ++i)
    if (GalaryItem* item = itemAt(StoreItemType::Character, i)) {
      // This makes the item clickable but does not save it as unlocked, so a click on it still
      // leads to a purchase.
      setActive(item->lockSprite, false);
      if (eng::Button* b = item->selectionButton.get()) b->interactable = true;
    }
  if (GalaryItem* current = currentGalaryItem.get())
    if (GalaryItem* next = itemAt(StoreItemType::Character, current->idCharacter + 1))
      next->RestPrice(game::UpgardeManager::UpgardePrice());
}

void GalaryManager::UnlockSpecialItem(int count) {
  // Here the limit is a count, so the last index is one less: a count of 2 opens items 0 and 1. A
  // count above the list size is cut to it.
  const int last = std::min(count, static_cast<int>(specialItems.size()));
  for (int i = 0; i < last; ++i)
    if (GalaryItem* item = itemAt(StoreItemType::SpecialItem, i)) {
      setActive(item->lockSprite, false);
      if (eng::Button* b = item->selectionButton.get()) b->interactable = true;
    }
}

// Raises the event and leaves the selection alone; that moves when SelectedCharacter is called.
void GalaryManager::UpGradeChaacter(int32_t id) { onCharacterUpdate.invoke(id); }

void GalaryManager::UpGradeSpecialItem(int32_t id) {
  // The id is saved before the event, so a listener that reads SpecialItemId gets the new one.
  SpecialItemId(id);
  onSpecialItemUpdate.invoke(id);
  SelectedSpecialItem(id);
}

void GalaryManager::SelectedSpecialItem(int32_t index) {
  if (eng::Image* picture = selectedCharacter.get()) picture->gameObject().setActive(true);
  if (GalaryItem* previous = currentSpecialItem.get()) previous->ResetSelectedOuter();
  GalaryItem* item = itemAt(StoreItemType::SpecialItem, index);
  if (!item) return;
  const auto* profile = profileOf(StoreItemType::SpecialItem, index);
  item->SetUnlockState(profile);
  // Index 0 is selected, unlocked and framed like the others, but it hides the picture instead of
  // showing one.
  if (index == 0) showPicture({}, false);
  else if (profile) showPicture(profile->insectPicture, true);
  currentSpecialItem = eng::Ref<GalaryItem>(item);
}

void GalaryManager::SetCurrentItem(int index) {
  eng::Image* offer = specialPopUpItem.get();
  if (!offer) return;
  if (const auto* p = profileOf(StoreItemType::SpecialItem, index)) offer->sprite = p->insectPicture;
}

// Compares with the selected insect's id; with nothing selected the answer is false.
bool GalaryManager::ContainId(int32_t id) const {
  const GalaryItem* current = currentGalaryItem.get();
  return current && current->idCharacter == id;
}

bool GalaryManager::ContainSpecialCharacterId(int32_t id) const {
  const GalaryItem* current = currentSpecialItem.get();
  return current && current->idCharacter == id;
}

void GalaryManager::SetOuter(int index) {
  if (GalaryItem* item = itemAt(StoreItemType::Character, index)) item->ResetSelectedOuter();
}

void GalaryManager::ShowRewardedVideo() {
  game::MediationManager* ads = game::MediationManager::Instance();
  if (!ads) return;
  // The video ends some time later, when the gallery may be gone, so the callback holds a
  // reference and tests it instead of using a plain pointer.
  ads->Showreardedad([self = eng::Ref<GalaryManager>(this)] {
    GalaryManager* me = self.get();
    if (!me) return;
    game::CoinsManager* wallet = game::CoinsManager::Instance();
    // The reward is paid at the present amount before that is raised. With 500 saved, the player
    // gets 500 and the label then offers 500 plus kPurchesCashStep.
    if (wallet) wallet->AddCoins(PurchesCash());
    if (game::UpgardeManager* upgrades = game::UpgardeManager::Instance()) upgrades->InitialCash();
    PurchesCash(PurchesCash() + kPurchesCashStep);
    if (eng::Text* t = me->purchesCashText.get()) t->text = std::to_string(PurchesCash());
    if (wallet) {
      game::ReferenceManager* hub = game::ReferenceManager::Instance();
      auto* character = hub ? hub->characterController.get() : nullptr;
      // Without a character the icons start from the overlay point of the world origin.
      const eng::Vec3 at = character ? character->transform().position() : eng::Vec3{};
      const eng::Vec2 p = game::CoinsManager::WordPointToCanvasPoint(wallet->mainCam.get(), at, wallet->canvasRect.get());
      // This overload just flies icons. The coins were added above, so kCoinFlight has no effect
      // on the balance.
      wallet->AddCoins(eng::Vec3{p.x, p.y, 0}, kCoinFlight);
    }
    if (SoundManager* s = SoundManager::Get()) s->PlayOneShot(s->cash, 1);
  });
}

void GalaryManager::PlayAd() {
  game::MediationManager* ads = game::MediationManager::Instance();
  if (!ads) return;
  ads->Showreardedad([self = eng::Ref<GalaryManager>(this)] {
    if (GalaryManager* me = self.get()) me->UnlockItem();
  });
}

void GalaryManager::UnlockItem() {
  // The count doubles as the index of the first item still to be given. With 2 unlocked, item 2 is
  // opened and the count becomes 3; when the list is used up the lookup gives null and nothing is
  // saved.
  const int next = TotalSpecialItemUnlock();
  GalaryItem* item = itemAt(StoreItemType::SpecialItem, next);
  if (!item) {
    eng::Debug::logWarning("GalaryManager: every special item is unlocked already");
    return;
  }
  item->Lock(true);
  setActive(Equip, true);
  setActive(noThank, false);
  setActive(adButton, false);
  // The new item becomes the saved choice, but no event is raised here and the frame does not
  // move; UpGradeSpecialItem does both.
  SpecialItemId(next);
  TotalSpecialItemUnlock(next + 1);
}

}  // namespace GalarySystem
