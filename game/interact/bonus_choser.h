#pragma once
// The bonus picker of the level end: a needle (this object, with a flat trigger box and a
// designed sweep) runs across multiplier segments (flat triggers tagged "bonus", each with its
// number in a child text). The multiplier under the needle times the coins gathered in the
// level is shown; the player's tap stops the needle and, after a rewarded advertisement, pays
// that amount. It pays at most once.
#include <vector>

#include "engine/engine.h"

namespace eng {
class Text;
class Collider2D;
}  // namespace eng

namespace game {

class BonusChoser : public eng::Behaviour {
 public:
  ENG_COMPONENT(BonusChoser)
  static constexpr int kCashIcons = 3;

  int value = 0;          // the multiplier under the needle
  int CollectedCoin = 0;  // the level's collection
  int curvalue = 0;       // value x CollectedCoin
  eng::Ref<eng::Text> bonusText;
  std::vector<eng::Ref<eng::GameObject>> AnimateCashOnVRewardedVideo;  // exactly three icons
  eng::Ref<eng::Transform> target;
  eng::Ref<eng::Transform> cashInitialPos;

  // The player's tap: keeps the shown amount and asks for the rewarded advertisement.
  void StopAnimation();
  // The reward: pays the kept amount.
  void AddCash();
  void AnimateCash();

  [[nodiscard]] bool stopped() const { return stopped_; }

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;

 private:
  bool stopped_ = false;
};

}  // namespace game
