/*
 * Turns the position of a moving needle into a payout. Trigger entries keep the current multiplier
 * and amount up to date, the tap freezes that amount in the coin manager's CollectionValue, and
 * the advertisement's callback reads it back from there to pay it. The coins gathered are read
 * once at the start, so the amounts shown rest on that reading.
 */
#include "game/interact/bonus_choser.h"

#include <charconv>
#include <string>

#include "engine/physics/physics.h"
#include "engine/tween/designed_tween.h"
#include "engine/ui/text.h"
#include "game/ads/mediation_manager.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/interact/level_event.h"

namespace game {
namespace {

constexpr double kIconSeconds[BonusChoser::kCashIcons] = {0.00001, 0.25, 0.5};

template <class Fn>
void ForEachTween(eng::GameObject& go, Fn fn) {
  std::vector<eng::DesignedTween*> tweens;
  go.getComponents(tweens);
  for (auto* t : tweens) fn(*t);
}

// The whole label as an integer; false for anything else.
bool ParseInt(const std::string& text, int& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, out);
  // The end check refuses a number followed by anything else: "3" passes, "3x" stops at the x and
  // fails, and "x3" fails at once.
  return ec == std::errc() && end == last && !text.empty();
}

}  // namespace

void BonusChoser::start() {
  CoinsManager* wallet = CoinsManager::Instance();
  if (wallet) wallet->AddCoinOnGamePlay();
  UpgardeManager* upgrades = UpgardeManager::instace.get().get();
  if (upgrades && upgrades->characterController) CollectedCoin = upgrades->characterController->totallCollection;
}

void BonusChoser::onTriggerEnter2D(eng::Collider2D& other) {
  if (stopped_ || !other.gameObject().compareTag("bonus")) return;
  eng::GameObject& segment = other.gameObject();
  ForEachTween(segment, [](eng::DesignedTween& t) { t.restart(); });
  auto* label = segment.getComponentInChildren<eng::Text>(true);
  int multiplier = 0;
  // A label that does not parse leaves the previous multiplier and amount standing.
  if (label == nullptr || !ParseInt(label->text, multiplier)) {
    eng::Debug::logWarning("BonusChoser: segment " + segment.name() + " has no whole number in its label");
    return;
  }
  value = multiplier;
  // With 12 coins gathered, a segment labelled 3 shows 36.
  curvalue = value * CollectedCoin;
  if (bonusText) bonusText->text = std::to_string(curvalue);
}

void BonusChoser::onTriggerExit2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("bonus")) return;
  // Only the segment's animation is undone; value and curvalue stay, so a tap between two segments
  // keeps the last multiplier entered.
  ForEachTween(other.gameObject(), [](eng::DesignedTween& t) { t.rewind(); });
}

void BonusChoser::StopAnimation() {
  // A second tap would ask for a second advertisement and pay the bonus twice.
  if (stopped_) return;
  stopped_ = true;
  CoinsManager* wallet = CoinsManager::Instance();
  // Stored before the advertisement is asked for, since the reward callback pays from
  // CollectionValue, not from curvalue.
  if (wallet) wallet->CollectionValue = curvalue;
  if (auto* box = getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
  ForEachTween(gameObject(), [](eng::DesignedTween& t) { t.pause(); });
  VANTORIX::InteractSyetem::LevelEvents::Raise(VANTORIX::InteractSyetem::LevelEventKind::BonusChosen,
                                               transform().position(), value);
  if (MediationManager* ads = MediationManager::Instance()) {
    // The reference is checked when the reward arrives, because the picker may have been destroyed
    // while the advertisement ran.
    ads->Showreardedad([self = eng::Ref<BonusChoser>(this)] {
      if (self) self->AddCash();
    });
  }
}

void BonusChoser::AddCash() {
  AnimateCash();
  CoinsManager* wallet = CoinsManager::Instance();
  if (wallet == nullptr) return;
  // Read before the wallet is changed, so the payment and the event report the same amount.
  const int paid = wallet->CollectionValue;
  wallet->AddCoins(paid);
  wallet->AddCoinOnGamePlay();
  VANTORIX::InteractSyetem::LevelEvents::Raise(VANTORIX::InteractSyetem::LevelEventKind::BonusPaid,
                                               transform().position(), paid);
}

void BonusChoser::AnimateCash() {
  if (!target) return;
  // Icons past the third are ignored, since kIconSeconds holds three durations; their unequal
  // lengths make the icons arrive one after another.
  const size_t n = std::min<size_t>(AnimateCashOnVRewardedVideo.size(), kCashIcons);
  for (size_t i = 0; i < n; ++i) {
    eng::GameObject* icon = AnimateCashOnVRewardedVideo[i].get();
    if (icon == nullptr) continue;
    icon->setActive(true);
    eng::Ref<eng::GameObject> iconRef(icon);
    eng::Ref<eng::Transform> home = cashInitialPos;
    eng::tween::move(icon->transform(), target->position(), kIconSeconds[i])
        .setEase(eng::Ease::OutBounce)
        .onComplete([iconRef, home] {
          if (!iconRef) return;
          iconRef->setActive(false);
          if (home) iconRef->transform().setPosition(home->position());
        });
  }
}

}  // namespace game
