#pragma once
// The home screen's permanent upgrades: the character upgrade (one evolution level) and the
// speed upgrade (path speed + 0.15). For now: the prices and the speed a scene starts with, set
// up on creation, so the character runs at the saved speed from the first play.
#include "engine/engine.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace game {

class UpgardeManager : public eng::Component {
 public:
  ENG_COMPONENT(UpgardeManager)

  // The published manager: the first live one.
  static inline eng::ClassWide<eng::Ref<UpgardeManager>> instace;

  int charcterPrice = 20;  // starting price of the character upgrade
  float speed = 5;         // path speed of the character; the scene value is the first-run speed
  int speedPrice = 10;     // price of one speed upgrade
  int speedLevel = 1;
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

  void awake() override;
};

}  // namespace game
