#pragma once
// The home screen's permanent upgrades: the character upgrade (one evolution level) and the
// speed upgrade (path speed + 0.15). Prices and levels live in the saved values: per scene where
// the value belongs to the scene (speed, speed level, evolution count), globally otherwise
// (character price and its step counter). Each upgrade has a cash button and an advertisement
// button; InitialCash decides which one shows. A gallery pick becomes a character upgrade here,
// without payment.
#include <cstdint>

#include "engine/engine.h"
#include "engine/ui/text.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace game {

class UpgardeManager : public eng::Component {
 public:
  ENG_COMPONENT(UpgardeManager)

  // The published manager: the first live one.
  static inline eng::ClassWide<eng::Ref<UpgardeManager>> instace;
  [[nodiscard]] static UpgardeManager* Instance() { return instace.get().get(); }

  // Announced after every character change with the new evolution count - 1 (the gallery index
  // of the new insect). Emptied when a manager is destroyed.
  static inline eng::Event<int32_t> onCharacterUpGrade;

  // The speed buttons are judged against this balance, not against speedPrice.
  static constexpr int kSpeedButtonCash = 15;
  static constexpr float kSpeedStep = 0.15f;
  // The fastest the character is sold: the speed upgrade stops here.
  static constexpr float kMaxSpeed = 10.0f;
  static constexpr int kPriceStep = 5;
  // Up to this evolution count the price rises every UpgradeFactorOfCharacter upgrades.
  static constexpr int kEarlyCount = 5;

  bool upGradeReward = false;
  eng::Ref<eng::GameObject> adButtonOfCharacter;
  eng::Ref<eng::GameObject> adButtonOfSpeed;
  eng::Ref<eng::GameObject> cashSpriteCharacter;
  eng::Ref<eng::GameObject> cashSpritespeed;
  eng::Ref<eng::Text> levelText;  // evolution count on the character button
  eng::Ref<eng::Text> levelTextDark;
  int charcterPrice = 20;  // starting price of the character upgrade
  eng::Ref<eng::Text> priceTextOfCharacter;
  eng::Ref<eng::Text> priceTextOfCharacterDark;
  eng::Ref<eng::GameObject> characterDarkUi;
  eng::Ref<eng::GameObject> characterUi;  // its "Pop" tween plays on an upgrade
  eng::Ref<eng::Text> priceTextOfSpeed;
  eng::Ref<eng::Text> levelTextofSpeed;
  float speed = 5;     // path speed of the character; the scene value is the first-run speed
  int speedPrice = 10;  // price of one speed upgrade (never raised)
  int speedLevel = 1;
  eng::Ref<eng::GameObject> speedUi;  // its "Pop" tween plays on an upgrade
  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;

  // Saved values: "StartGame1", "UpgradeFactorOfCharacternew", "UpgardeCount", "UpgardePrice".
  [[nodiscard]] static int StartGame();
  static void StartGame(int value);
  [[nodiscard]] static int UpgradeFactorOfCharacter();
  static void UpgradeFactorOfCharacter(int value);
  [[nodiscard]] static int UpgardeCount();
  static void UpgardeCount(int value);
  [[nodiscard]] static int UpgardePrice();
  static void UpgardePrice(int value);

  // Cash buttons. False (with a logged reason) when nothing was bought.
  bool UpgardeCharcter();
  bool UpgardeSpeed();
  // A gallery insect was picked: the evolution count becomes id + 1, nothing is paid.
  void UpDateCaharcterByStore(int32_t id);
  void UpGradePrice();
  void InitialCash();
  void CheckCash(int price, const eng::Ref<eng::GameObject>& AdButton, const eng::Ref<eng::GameObject>& CashButton);
  void CashTest(const eng::Ref<eng::GameObject>& CashButton, const eng::Ref<eng::GameObject>& AdButton);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void ApplyLevel(int count);
};

}  // namespace game
