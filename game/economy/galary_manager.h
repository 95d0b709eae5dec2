#pragma once
// The gallery store of the home screen: two tabs (the insects of the evolution chain, and the
// special items the character can wear; index 0 = none), each a scrolling list of items that
// are locked, unlocked or selected. Picking or buying an insect makes it the character's
// evolution stage at once (through the upgrade manager); picking a special item equips it.
// It also grants a rising amount of coins for a rewarded video and supplies the special item
// offered after every third open-world end.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/economy/galary_item.h"
#include "game/economy/insect_profile.h"

namespace GalarySystem {

class GalaryManager : public eng::Component {
 public:
  ENG_COMPONENT(GalaryManager)

  // An insect item was bought or picked (its index).
  static inline eng::Event<int32_t> onCharacterUpdate;
  // A special item was equipped (its index; 0 = none).
  static inline eng::Event<int32_t> onSpecialItemUpdate;

  static constexpr int kFirstPurchesCash = 20;
  static constexpr int kPurchesCashStep = 5;
  static constexpr int kIndicatorCoins = 20;
  static constexpr int kCoinFlight = 10;
  // Beyond the current insect, this many more are always open.
  static constexpr int kOpenAhead = 3;
  static constexpr double kSnapSeconds = 0.5;

  std::shared_ptr<const ThemeSystem::FIghtingSystem::GalleryInsectData> galleryInsectData;
  std::shared_ptr<const ThemeSystem::FIghtingSystem::GalleryInsectData> specialInsectData;
  std::vector<eng::Ref<GalaryItem>> characterItems;
  std::vector<eng::Ref<GalaryItem>> specialItems;
  eng::Ref<eng::UIRect> characterContent;
  eng::Ref<eng::UIRect> specialItemContent;
  std::string contentOffButtonSprite;
  std::string contentOnButtonSprite;
  eng::Ref<eng::Button> galaryButton;
  eng::Ref<eng::Button> charcaterSelectionButton;
  eng::Ref<eng::Button> specialItemSelectionButton;
  eng::Ref<eng::GameObject> main_galary;
  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<eng::GameObject> gallaryIndecation;
  eng::Ref<eng::Image> selectedCharacter;
  eng::Ref<GalaryItem> currentGalaryItem;
  eng::Ref<GalaryItem> currentSpecialItem;
  eng::Ref<eng::Text> purchesCashText;
  eng::Ref<eng::Image> specialPopUpItem;
  eng::Ref<eng::GameObject> noThank;
  eng::Ref<eng::GameObject> Equip;
  eng::Ref<eng::GameObject> specialPopUpPanel;
  eng::Ref<eng::GameObject> adButton;
  bool unlockPanel = false;
  bool galaryPanel = false;  // whether the gallery panel is open

  // Saved values.
  [[nodiscard]] static int GameStart();
  static void GameStart(int value);
  [[nodiscard]] static int PurchesCash();
  static void PurchesCash(int value);
  [[nodiscard]] static int TotalSpecialItemUnlock();
  static void TotalSpecialItemUnlock(int value);
  [[nodiscard]] static int GallaryIndecator();
  static void GallaryIndecator(int value);
  [[nodiscard]] static int32_t SpecialItemId();
  static void SpecialItemId(int32_t id);
  [[nodiscard]] static int SpecialItemUnlock();
  static void SpecialItemUnlock(int value);
  // The saved evolution count of the active scene.
  [[nodiscard]] static int MaxMergedCharacter();

  void OpenGalary();
  void CharacterContent();
  void SpecialItemContent();
  void ActivePanel(int type);
  void SelectedCharacter(int32_t index);
  void SelectedSpecialItem(int32_t index);
  void UpGradeChaacter(int32_t id);
  void UpGradeSpecialItem(int32_t id);
  void UnlockNext4Character(int32_t id);
  void UnlockSpecialItem(int count);
  void SetCurrentItem(int index);
  void SnapTo(int index, int length);
  void ShowRewardedVideo();
  void PlayAd();
  [[nodiscard]] bool ContainId(int32_t id) const;
  [[nodiscard]] bool ContainSpecialCharacterId(int32_t id) const;
  void SetOuter(int index);
  void OnGameStart();

  // The profile of a list item, or null when the data has none for that index.
  [[nodiscard]] const ThemeSystem::FIghtingSystem::InsectProfile* profileOf(StoreItemType type, int index) const;

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void Initialize();
  void UnlockItem();
  void showPicture(const std::string& sprite, bool on);
  [[nodiscard]] GalaryItem* itemAt(StoreItemType type, int index) const;
};

}  // namespace GalarySystem
