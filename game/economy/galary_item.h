#pragma once
// One item of a gallery list: an insect of the evolution chain or a special item. Its unlock
// state is the saved integer keyed by the item's object name (1 = unlocked). A locked item is
// bought for coins or through a rewarded video, as its profile says.
#include <cstdint>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/insect_profile.h"

namespace GalarySystem {

class GalaryItem : public eng::Component {
 public:
  ENG_COMPONENT(GalaryItem)

  eng::Ref<eng::GameObject> container;
  eng::Ref<eng::Image> paymentSprite;   // optional: payment badge
  eng::Ref<eng::Image> characterImage;  // optional: the item's picture
  eng::Ref<eng::GameObject> animation;  // its "Pop" tween restarts on every click
  eng::Ref<eng::GameObject> lockSprite;
  eng::Ref<eng::GameObject> outerCharacterImage;  // selection frame
  eng::Ref<eng::Text> cashPriceText;              // optional
  int32_t idCharacter = 0;                        // position among its siblings
  int32_t price = 0;
  PaymentMethod paymentMethod = PaymentMethod::Cash;
  eng::Ref<eng::Button> selectionButton;
  StoreItemType storeItemType = StoreItemType::Character;
  bool dataSaved = false;

  [[nodiscard]] bool IsDataSaved() const { return dataSaved; }
  // Saved unlock state, keyed by the object name.
  [[nodiscard]] bool Lock() const;
  void Lock(bool unlocked) const;

  void SetData(const ThemeSystem::FIghtingSystem::InsectProfile& profile);
  // Returns what happened, for whoever pressed it: false when nothing changed.
  bool CheckUnlockMethod();
  bool UnlockOnCash();
  bool UnlockOnAd();
  void ChangeLockState();
  // Saves the item unlocked, applies its profile and shows its frame.
  void SetUnlockState(const ThemeSystem::FIghtingSystem::InsectProfile* profile);
  void ResetSelectedOuter();
  void OnClick();
  void OnItemClick();
  void RestPrice(int32_t newPrice);

  void awake() override;

 private:
  void restartTween();
};

}  // namespace GalarySystem
