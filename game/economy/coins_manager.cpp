/*
 * Keeps the coin balance in the preferences and shows it in up to three texts, while a fixed pool
 * of coin icons flies to the counter as decoration. Each change reads the stored balance,
 * saturates the result, writes it back and refreshes the texts, so no second copy can drift. Icons
 * leave a ring queue when they take off and return to it on landing. PrepareCoins must have filled
 * that queue before an icon can fly.
 */
#include "game/economy/coins_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/flow/extended_prefs.h"
#include "game/flow/game_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"

namespace game {
namespace {

// A balance stays within 0 and the largest int: coins saturate instead of wrapping.
int saturated(long long balance) {
  // The sum is made in long long before it gets here, so it cannot overflow first: 2147483640 +
  // 100 becomes 2147483647, and 10 - 25 becomes 0.
  return static_cast<int>(std::clamp<long long>(balance, 0, std::numeric_limits<int>::max()));
}

}  // namespace

int CoinsManager::Coins() const { return PlayerPrefManager::Coins(); }

// Stores the value as given; the limits are applied by AddCoins and DecCoins before they call
// this.
void CoinsManager::Coins(int value) const { eng::Prefs::setInt(PrefKeys::Coin, value); }

void CoinsManager::awake() {
  // The first wallet to wake becomes the shared one, and a later one takes over only when that
  // reference no longer resolves.
  if (!instance.get()) instance = eng::Ref<CoinsManager>(this);

  // Read once, so icons keep flying to this spot even if the target moves afterwards.
  if (target) targetPosition = target->position();
  activeRaceSceneIndex = eng::SceneManager::activeScene().buildIndex;

  // The flag is stored along with the grant, so the 15 starting coins are given once per set of
  // preferences, not on each scene load.
  if (!Pellucor::Prefs::ExtendedPrefs::GetBool(PrefKeys::CashStartTime1)) {
    Pellucor::Prefs::ExtendedPrefs::SetBool(PrefKeys::CashStartTime1, true);
    AddCoins(15);
  }
  // Needed for the ordinary start, where nothing is added and so no refresh has run yet.
  WriteBalance(coinUIText.get());
  WriteBalance(coinUITextHome.get());
  if (isTesting) AddCoins(5000);

  GameController::onGameplay.subscribe(this, &CoinsManager::AddCoinOnGamePlay);
  PrepareCoins();
}

void CoinsManager::WriteBalance(eng::Text* text) const {
  if (text) text->text = std::to_string(Coins());
}

void CoinsManager::RefreshAllTexts() const {
  WriteBalance(coinUIText.get());
  WriteBalance(coinUITextHome.get());
  WriteBalance(coinCompleteTextHome.get());
}

void CoinsManager::AddCoins(int amount) {
  // One operand is widened first, which makes the addition itself 64-bit.
  Coins(saturated(static_cast<long long>(Coins()) + amount));
  if (eng::GameObject* s = skull.get()) eng::tween::restartById(*s, "Rotate");
  RefreshAllTexts();
}

void CoinsManager::DecCoins(int amount) {
  // Taking more than the balance leaves 0 and reports nothing, so a caller that must not
  // undercharge asks CanDoTransaction first.
  Coins(saturated(static_cast<long long>(Coins()) - amount));
  RefreshAllTexts();
}

bool CoinsManager::CanDoTransaction(int amount) const { return Coins() >= amount; }

void CoinsManager::AddCoinOnGamePlay() { RefreshAllTexts(); }

// This overload only launches icons, one per unit of amount; the balance is changed by the
// overload without a position.
void CoinsManager::AddCoins(eng::Vec3 collectedCoinPosition, int amount) { Animate(collectedCoinPosition, amount); }

void CoinsManager::Animate(eng::Vec3 collectedCoinPosition, int amount) {
  for (int i = 0; i < amount; ++i) {
    eng::GameObject* coin = Dequeue();
    if (!coin) continue;  // pool exhausted: this icon does not fly
    coin->setActive(true);
    eng::Transform& t = coin->transform();
    t.setLocalPosition(collectedCoinPosition + eng::Vec3{eng::Random::range(-spread, spread), 0, 0});
    const float duration = eng::Random::range(minAnimDuration, maxAnimDuration);
    // Plain ids keep the callback small enough to need no allocation of its own.
    const eng::ObjectId wallet = id();
    // The landing callback resolves both ids again, so a wallet or an icon destroyed during the
    // flight ends it quietly instead of leaving a dangling pointer.
    const eng::ObjectId icon = coin->id();
    eng::tween::move(t, targetPosition, duration).setEase(easeType).onComplete([wallet, icon] {
      auto* self = eng::Ref<CoinsManager>::fromId(wallet).get();
      auto* landed = eng::Ref<eng::GameObject>::fromId(icon).get();
      if (!self || !landed) return;
      // Hidden before it goes back to the queue, so the icons waiting there are inactive.
      landed->setActive(false);
      self->Enqueue(landed);
      self->WriteBalance(self->coinUIText.get());
    });
  }
}

eng::Vec2 CoinsManager::WordPointToCanvasPoint(const eng::Camera* camera, eng::Vec3 worldPoint,
                                               const eng::UIRect* canvasRect) {
  if (!camera || !canvasRect) {
    eng::Debug::logWarning("CoinsManager: no camera or canvas rectangle to place a coin; using the centre");
    return {};
  }
  const eng::Vec3 v = camera->worldToViewportPoint(worldPoint);
  const eng::Vec2 size = canvasRect->rectSize();
  // Moves the origin from the corner of the viewport to the centre of the canvas. On an 800 by 600
  // canvas, viewport (0.75, 0.5) gives (600 - 400, 300 - 300) = (200, 0).
  return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

void CoinsManager::PrepareCoins() {
  const int count = maxCoins > 0 ? maxCoins : 0;
  // The queue's size is the pool's capacity and stays fixed from here on. Without a prefab the
  // slots exist but queued_ remains 0, so Dequeue returns null and no icon flies.
  coinsQueue.assign(static_cast<size_t>(count), nullptr);
  head_ = 0;
  queued_ = 0;
  if (count == 0) return;
  if (!animatedCoinPrefab) {
    eng::Debug::logWarning("CoinsManager: animatedCoinPrefab is not set; no coin icons will fly");
    return;
  }
  eng::Transform* parent = cashContainer ? &cashContainer->transform() : nullptr;
  for (int i = 0; i < count; ++i) {
    eng::GameObject* coin = eng::GameObject::instantiate(*animatedCoinPrefab, parent);
    coin->transform().setLocalPosition(eng::Vec3::zero());
    coin->transform().setLocalScale(eng::Vec3::one());
    coin->setActive(false);
    Enqueue(coin);
  }
}

void CoinsManager::Enqueue(eng::GameObject* coin) {
  const int cap = static_cast<int>(coinsQueue.size());
  // Also covers an empty pool, where the modulo below would divide by zero.
  if (queued_ >= cap) return;  // never more than the pool made
  // The free slot lies queued_ places after the head and wraps around: with capacity 5, head 3 and
  // 4 queued, it is (3 + 4) % 5 = 2.
  coinsQueue[static_cast<size_t>((head_ + queued_) % cap)] = coin;
  ++queued_;
}

eng::GameObject* CoinsManager::Dequeue() {
  // Goes on past icons that no longer exist until a live one turns up or the queue is empty, so
  // one lost icon does not cost a flight while others wait.
  while (queued_ > 0) {
    eng::GameObject* coin = coinsQueue[static_cast<size_t>(head_)].get();
    coinsQueue[static_cast<size_t>(head_)] = nullptr;
    head_ = (head_ + 1) % static_cast<int>(coinsQueue.size());
    --queued_;
    if (coin) return coin;  // an icon destroyed from outside simply drops out of the pool
  }
  return nullptr;
}

}  // namespace game
