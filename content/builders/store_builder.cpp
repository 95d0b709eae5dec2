/*
 * Builds the home screen's upgrade buttons and the gallery, then stores the finished objects in
 * the managers that run them. Both builders start from what SceneBuild already holds and return
 * early when a panel they hang on is absent, so the home panel, the canvas and the managers have
 * to come first. Layout and wiring happen together: a widget is created, put in a manager's field,
 * and its click handler calls back into a manager. The gallery ends by publishing its manager in
 * SceneBuild and, when there is a hub, in the hub too.
 */
#include "content/builders/store_builder.h"

#include <memory>
#include <string>

#include "content/scene_objects.h"
#include "content/scene_parts.h"
#include "game/character/character_controller.h"
#include "game/economy/galary_item.h"
#include "game/economy/galary_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"

namespace content::builders {
namespace {

using GalarySystem::GalaryItem;
using GalarySystem::GalaryManager;
using GalarySystem::StoreItemType;
using ThemeSystem::FIghtingSystem::GalleryInsectData;

// Converts the store list into the profile data the gallery reads. One profile is pushed per item
// and none is skipped, so profile i describes the tile built from item i. Keep that pairing if
// items are ever filtered or sorted. An empty list gives an empty but valid object, not null.
std::shared_ptr<const GalleryInsectData> profiles(const std::vector<StoreItemDef>& items) {
  auto data = std::make_shared<GalleryInsectData>();
  for (const StoreItemDef& item : items) {
    ThemeSystem::FIghtingSystem::InsectProfile p;
    p.paymentMethod = item.byAdvert ? GalarySystem::PaymentMethod::Ads : GalarySystem::PaymentMethod::Cash;
    p.price = item.price;
    p.insectPicture = item.picture;
    p.cashSprite = "CashBadge";
    p.adSprite = "AdBadge";
    data->profiles.push_back(p);
  }
  return data;
}

// One list item: picture, lock, selection frame, payment badge and price. Locked and
// unclickable until the gallery opens it.
GalaryItem* item(const StoreItemDef& def, eng::Transform* content, int index, StoreItemType type) {
  // Tiles run left to right, three to a row, on a 300 unit pitch that leaves a gap of 20 between
  // tiles 280 wide. Index 7 gives row 2 and column 1, hence the position 470, -770. Y is negative
  // because the anchor is the top left corner of the list.
  const float row = static_cast<float>(index / 3), col = static_cast<float>(index % 3);
  eng::GameObject* go = parts::uiObject(def.name, content, {0, 1}, {0, 1}, {280, 280},
                                        {170 + col * 300, -170 - row * 300});
  auto* picture = go->addComponent<eng::Image>();
  picture->sprite = def.picture;
  auto* galaryItem = go->addComponent<GalaryItem>();
  galaryItem->storeItemType = type;
  galaryItem->characterImage = picture;
  galaryItem->selectionButton = go->addComponent<eng::Button>();
  galaryItem->selectionButton->interactable = false;
  // The tile itself serves as both container and animation target, since the "Pop" tween is added
  // to this same object.
  galaryItem->container = go;
  galaryItem->animation = go;
  parts::tween(*go, "Pop", eng::DesignedTween::Property::PunchScale, {0.2f, 0.2f, 0.2f}, 0.25);
  eng::GameObject* lock = parts::stretched("Lock", &go->transform());
  lock->addComponent<eng::Image>()->sprite = "Lock";
  galaryItem->lockSprite = lock;
  eng::GameObject* frame = parts::stretched("Frame", &go->transform());
  auto* frameImage = frame->addComponent<eng::Image>();
  frameImage->sprite = "SelectionFrame";
  // The frame is stretched over the whole tile, so it is left out of pointer hits and the tile's
  // button stays reachable. It starts hidden while the lock starts visible, which matches an item
  // not yet owned.
  frameImage->raycastTarget = false;
  frame->setActive(false);
  galaryItem->outerCharacterImage = frame;
  eng::GameObject* badge = parts::uiObject("Badge", &go->transform(), {0.8f, 0.8f}, {0.8f, 0.8f}, {80, 80});
  auto* badgeImage = badge->addComponent<eng::Image>();
  badgeImage->raycastTarget = false;
  galaryItem->paymentSprite = badgeImage;
  galaryItem->cashPriceText = parts::label("Price", &go->transform(), {0.5f, 0.1f}, {260, 60}, "", 40);
  return galaryItem;
}

}  // namespace

// Each upgrade gets a cash button and an advertisement button in the same spot with the same size.
// The advertisement one starts hidden, so whoever switches between them must hide one when showing
// the other.
void upgradeButtons(SceneBuild& b) {
  game::UpgardeManager* up = b.upgrades;
  game::UIManager* ui = b.uiManager;
  if (!up || !b.ui.homePanel) return;
  up->characterController = b.character;
  eng::Transform* home = &b.ui.homePanel->transform();

  eng::GameObject* character = parts::uiObject("CharacterUpgrade", home, {0.3f, 0.12f}, {0.3f, 0.12f}, {360, 260});
  parts::tween(*character, "Pop", eng::DesignedTween::Property::PunchScale, {0.2f, 0.2f, 0.2f}, 0.25);
  up->characterUi = character;
  b.ui.characterUpgrade = character;
  up->levelText = parts::label("LevelText", &character->transform(), {0.5f, 0.9f}, {300, 60}, "1", 40);
  eng::Button* cash = parts::button(objects::kUpgradeCharacterButton, &character->transform(), {0.5f, 0.4f},
                                    {340, 180}, "Evolve");
  // The price is a child of the cash button, so hiding that button for the advertisement hides the
  // price as well.
  up->priceTextOfCharacter = parts::label("Price", &cash->transform(), {0.5f, 0.15f}, {300, 50}, "0", 36);
  cash->onClick.addListener(up, [up] { up->UpgardeCharcter(); });
  up->cashSpriteCharacter = &cash->gameObject();
  eng::Button* ad = parts::button(objects::kUpgradeCharacterAdButton, &character->transform(), {0.5f, 0.4f},
                                  {340, 180}, "Free evolve (ad)");
  // The cash button spends through the upgrade manager, but the advertisement goes through the UI
  // manager. Without a UI manager the button is still built and stored, with no click handler.
  if (ui) ad->onClick.addListener(ui, [ui] { ui->RewardedAdsCharacter(); });
  up->adButtonOfCharacter = &ad->gameObject();
  ad->gameObject().setActive(false);

  // The speed half repeats the character half at 0.7 of the panel's width instead of 0.3, filling
  // the matching speed fields. A change to one half's layout usually belongs in the other too.
  eng::GameObject* speed = parts::uiObject("SpeedUpgrade", home, {0.7f, 0.12f}, {0.7f, 0.12f}, {360, 260});
  parts::tween(*speed, "Pop", eng::DesignedTween::Property::PunchScale, {0.2f, 0.2f, 0.2f}, 0.25);
  up->speedUi = speed;
  b.ui.speedUpgrade = speed;
  up->levelTextofSpeed = parts::label("LevelText", &speed->transform(), {0.5f, 0.9f}, {300, 60}, "1", 40);
  eng::Button* speedCash = parts::button(objects::kUpgradeSpeedButton, &speed->transform(), {0.5f, 0.4f},
                                         {340, 180}, "Speed");
  up->priceTextOfSpeed = parts::label("Price", &speedCash->transform(), {0.5f, 0.15f}, {300, 50}, "0", 36);
  speedCash->onClick.addListener(up, [up] { up->UpgardeSpeed(); });
  up->cashSpritespeed = &speedCash->gameObject();
  eng::Button* speedAd = parts::button(objects::kUpgradeSpeedAdButton, &speed->transform(), {0.5f, 0.4f},
                                       {340, 180}, "Free speed (ad)");
  if (ui) speedAd->onClick.addListener(ui, [ui] { ui->RewardedAdsCharacterSpeed(); });
  up->adButtonOfSpeed = &speedAd->gameObject();
  speedAd->gameObject().setActive(false);
}

// Builds the panel first, then the manager that points into it, and last the offer whose buttons
// need that manager. The UI manager and the hub are optional here, while the home panel and canvas
// are required.
void gallery(SceneBuild& b) {
  const StoreData& store = b.content.store;
  UiParts& ui = b.ui;
  if (!ui.homePanel || !ui.canvas) return;
  eng::Transform* root = &ui.canvas->transform();

  eng::Button* open = parts::button(objects::kGalleryButton, &ui.homePanel->transform(), {0.14f, 0.55f}, {220, 220},
                                    "Gallery");
  eng::GameObject* indicator = parts::uiObject("GalleryIndicator", &open->transform(), {0.9f, 0.9f}, {0.9f, 0.9f}, {60, 60});
  indicator->addComponent<eng::Image>()->raycastTarget = false;
  indicator->setActive(false);

  // The panel: a shade, then the window whose "in" and "out" tweens play as it closes and opens.
  eng::GameObject* panel = parts::stretched(objects::kGalleryPanel, root);
  auto* shade = parts::stretched("Shade", &panel->transform())->addComponent<eng::Image>();
  shade->color = eng::Color{0, 0, 0, 0.6f};
  eng::GameObject* window = parts::uiObject("Window", &panel->transform(), {0.05f, 0.1f}, {0.95f, 0.9f}, {});
  window->addComponent<eng::Image>()->sprite = "GalleryWindow";
  parts::tween(*window, "out", eng::DesignedTween::Property::PunchScale, {0.1f, 0.1f, 0.1f}, 0.3);
  parts::tween(*window, "in", eng::DesignedTween::Property::PunchScale, {-0.1f, -0.1f, -0.1f}, 0.2);
  eng::Transform* w = &window->transform();
  eng::Button* close = parts::button(objects::kGalleryCloseButton, w, {0.9f, 0.95f}, {140, 120}, "X");
  eng::Button* insectsTab = parts::button(objects::kGalleryInsectTab, w, {0.3f, 0.88f}, {400, 120}, "Insects");
  eng::Button* specialTab = parts::button(objects::kGallerySpecialTab, w, {0.7f, 0.88f}, {400, 120}, "Items");
  auto* selected = parts::uiObject("Selected", w, {0.5f, 0.72f}, {0.5f, 0.72f}, {300, 300})->addComponent<eng::Image>();
  selected->raycastTarget = false;
  eng::Button* cashVideo = parts::button(objects::kGalleryCashButton, w, {0.5f, 0.06f}, {600, 140}, "Coins (ad)");
  eng::Text* cashText = parts::label("Amount", &cashVideo->transform(), {0.85f, 0.5f}, {120, 60}, "20", 40);

  eng::GameObject* view = parts::uiObject("ScrollView", w, {0.05f, 0.12f}, {0.95f, 0.6f}, {});
  auto* scroll = view->addComponent<eng::ScrollRect>();
  eng::GameObject* bar = parts::uiObject("Scrollbar", &view->transform(), {0.97f, 0}, {1, 1}, {});
  scroll->verticalScrollbar = bar->addComponent<eng::Scrollbar>();
  // The height follows from the tile grid: 35 insects in rows of three need 12 rows, and 12 times
  // 300 is 3600. It is fixed, so a longer store list needs a taller content area. Both lists share
  // this one scroll view, one per tab.
  eng::GameObject* insectList = parts::uiObject("CharacterContent", &view->transform(), {0, 1}, {1, 1}, {0, 3600});
  eng::GameObject* specialList = parts::uiObject("SpecialItemContent", &view->transform(), {0, 1}, {1, 1}, {0, 1000});

  // The manager sits on an object of its own, outside the panel, so hiding the panel does not
  // deactivate it.
  auto* galaryObject = eng::GameObject::create("GalaryManager");
  auto* galary = galaryObject->addComponent<GalaryManager>();
  galary->galleryInsectData = profiles(store.insects);
  galary->specialInsectData = profiles(store.specialItems);
  for (size_t i = 0; i < store.insects.size(); ++i)
    galary->characterItems.emplace_back(
        item(store.insects[i], &insectList->transform(), static_cast<int>(i), StoreItemType::Character));
  for (size_t i = 0; i < store.specialItems.size(); ++i)
    galary->specialItems.emplace_back(
        item(store.specialItems[i], &specialList->transform(), static_cast<int>(i), StoreItemType::SpecialItem));
  galary->characterContent = insectList->getComponent<eng::UIRect>();
  galary->specialItemContent = specialList->getComponent<eng::UIRect>();
  galary->contentOnButtonSprite = "TabOn";
  galary->contentOffButtonSprite = "TabOff";
  // The opening button is handed over without a click handler, unlike the close button below,
  // which is wired here to OpenGalary.
  galary->galaryButton = open;
  galary->charcaterSelectionButton = insectsTab;
  galary->specialItemSelectionButton = specialTab;
  galary->main_galary = panel;
  galary->scrollRect = scroll;
  galary->gallaryIndecation = indicator;
  galary->selectedCharacter = selected;
  galary->purchesCashText = cashText;
  close->onClick.addListener(galary, [galary] { galary->OpenGalary(); });
  cashVideo->onClick.addListener(galary, [galary] { galary->ShowRewardedVideo(); });
  panel->setActive(false);

  // The special-item offer of every third open-world end.
  eng::GameObject* offer = parts::stretched(objects::kSpecialOfferPanel, root);
  offer->addComponent<eng::Image>()->color = eng::Color{0, 0, 0, 0.6f};
  parts::label("Title", &offer->transform(), {0.5f, 0.8f}, {900, 140}, "A new item!", 80);
  auto* offerPicture =
      parts::uiObject("Item", &offer->transform(), {0.5f, 0.55f}, {0.5f, 0.55f}, {400, 400})->addComponent<eng::Image>();
  offerPicture->raycastTarget = false;
  eng::Button* offerAd = parts::button(objects::kSpecialOfferAdButton, &offer->transform(), {0.5f, 0.3f}, {600, 180},
                                       "Unlock (ad)");
  eng::Button* offerSkip = parts::button(objects::kSpecialOfferNoThanks, &offer->transform(), {0.5f, 0.15f},
                                         {500, 120}, "No thanks");
  // "Wear it" takes the same place as "Unlock (ad)" and starts hidden together with "No thanks",
  // so the offer first shows just the advertisement button.
  eng::Button* offerEquip = parts::button(objects::kSpecialOfferEquip, &offer->transform(), {0.5f, 0.3f}, {600, 180},
                                          "Wear it");
  offerAd->onClick.addListener(galary, [galary] { galary->PlayAd(); });
  offerSkip->gameObject().setActive(false);
  offerEquip->gameObject().setActive(false);
  // The field name specialPopUpItem means two things: in the gallery manager it is the item's
  // picture, in the UI manager below it is the whole offer panel. Both managers share the same "No
  // thanks" object, so either can show or hide it.
  galary->specialPopUpItem = offerPicture;
  galary->specialPopUpPanel = offer;
  galary->noThank = &offerSkip->gameObject();
  galary->Equip = &offerEquip->gameObject();
  galary->adButton = &offerAd->gameObject();
  if (game::UIManager* manager = b.uiManager) {
    manager->specialPopUpItem = offer;
    manager->noThankx = &offerSkip->gameObject();
    offerSkip->onClick.addListener(manager, [manager] { manager->CompletePanel(); });
  }
  // No click handler is added to this button here; it is published through the UI parts instead.
  ui.specialOfferEquip = offerEquip;
  offer->setActive(false);

  b.galary = galary;
  if (b.hub) b.hub->galaryManager = galary;
}

}  // namespace content::builders
