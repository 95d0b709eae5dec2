/*
 * Puts a game of timing on the level-complete panel: a needle swings over a row of multiplier
 * segments until the claim button calls StopAnimation on the chooser that rides on the needle.
 * Segments and needle carry trigger boxes, so contacts can tell which segment lies under it. A
 * countdown on the panel itself runs alongside, and declining merely hides that panel. Without a
 * complete panel nothing is built, while a missing coin counter just leaves the chooser's target
 * unset.
 */
#include "content/builders/interact_builder.h"

#include <string>

#include "content/scene_objects.h"
#include "content/scene_parts.h"
#include "engine/physics/physics.h"
#include "engine/tween/designed_tween.h"
#include "engine/ui/ui.h"
#include "game/interact/bonus_choser.h"
#include "game/interact/fight_timer.h"

namespace content::builders {
namespace {

// The multipliers under the needle, left to right.
constexpr int kMultipliers[] = {2, 3, 5, 3, 2};
constexpr float kSegmentWidth = 160;
// Half the row's width: five segments of 160 span 800 units, so the needle turns round exactly at
// the outer edges. Keep it in step with kSegmentWidth and the number of multipliers.
constexpr float kSweep = 400;  // the needle runs from -kSweep to +kSweep
constexpr double kSweepSeconds = 1.2;

}  // namespace

void bonusPicker(SceneBuild& b) {
  if (!b.ui.completePanel) return;
  eng::Transform* complete = &b.ui.completePanel->transform();
  eng::GameObject* panel = parts::uiObject(objects::kBonusPanel, complete, {0.5f, 0.34f}, {0.5f, 0.34f}, {900, 260});
  eng::Transform* p = &panel->transform();
  parts::label("Title", p, {0.5f, 1.0f}, {800, 60}, "Bonus", 44);

  const int count = static_cast<int>(std::size(kMultipliers));
  for (int i = 0; i < count; ++i) {
    // Centres the row on the panel: with five entries the middle index is 2, so the centres lie at
    // -320, -160, 0, 160 and 320.
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * kSegmentWidth;
    eng::GameObject* seg = parts::node("Segment_" + parts::twoDigits(i + 1), p, {x, 0, 0});
    seg->setTag("bonus");
    auto* box = seg->addComponent<eng::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {kSegmentWidth - 4, 100};
    parts::tween(*seg, "Pop", eng::DesignedTween::Property::Scale, {1.15f, 1.15f, 1.15f}, 0.15);
    parts::label("Multiplier", &seg->transform(), {0.5f, 0.5f}, {kSegmentWidth, 100}, std::to_string(kMultipliers[i]), 56);
  }

  eng::GameObject* needle = parts::node("Needle", p, {-kSweep, 0, 0});
  auto* needleBox = needle->addComponent<eng::BoxCollider2D>();
  needleBox->isTrigger = true;
  needleBox->size = {8, 120};
  auto* body = needle->addComponent<eng::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  eng::DesignedTween* sweep =
      parts::tween(*needle, "Sweep", eng::DesignedTween::Property::LocalPosition, {kSweep, 0, 0}, kSweepSeconds);
  sweep->loops = -1;
  sweep->loopType = eng::LoopType::Yoyo;
  // A constant speed gives equal segments equal time: 160 of 800 units in a 1.2 second pass is
  // 0.24 seconds each.
  sweep->ease = eng::Ease::Linear;
  sweep->autoPlay = true;
  auto* chooser = needle->addComponent<game::BonusChoser>();
  chooser->bonusText = parts::label("BonusText", p, {0.5f, -0.1f}, {400, 70}, "0", 56);

  // The cash icons fly from the panel to the coin counter.
  eng::GameObject* home = parts::node("CashHome", p, {0, -60, 0});
  chooser->cashInitialPos = &home->transform();
  if (b.ui.coinTarget) chooser->target = &b.ui.coinTarget->transform();
  for (int i = 0; i < game::BonusChoser::kCashIcons; ++i) {
    eng::GameObject* icon = parts::uiObject("Cash_" + parts::twoDigits(i + 1), &home->transform(), {0.5f, 0.5f},
                                            {0.5f, 0.5f}, {60, 60});
    icon->addComponent<eng::Image>()->raycastTarget = false;
    icon->setActive(false);
    chooser->AnimateCashOnVRewardedVideo.push_back(icon);
  }

  eng::Button* claim = parts::button(objects::kBonusClaimButton, p, {0.8f, -0.1f}, {260, 110}, "Claim");
  claim->onClick.addListener(chooser, [chooser] { chooser->StopAnimation(); });

  // Ten seconds to make up one's mind, then the way out.
  auto* timer = panel->addComponent<game::FightTimer>();
  timer->timerText = parts::label("Countdown", p, {0.15f, -0.1f}, {120, 70}, "10", 48);
  // Shares the countdown's anchor, so the button appears where the number was.
  eng::Button* noThanks = parts::button(objects::kBonusNoThanksButton, p, {0.15f, -0.1f}, {260, 90}, "No thanks");
  noThanks->onClick.addListener(panel, [panel] { panel->setActive(false); });
  timer->noThanks = &noThanks->gameObject();
}

}  // namespace content::builders
