#pragma once
// The coin wallet. The balance is never held in memory: every read goes to the stored "Coin"
// integer and every change writes it back at once, so it is shared by all scenes and survives
// loads. The reward animation flies pooled coin icons from a point on the coin overlay to the
// counter; the pool is made once on creation and recycled, so a reward creates nothing.
#include <vector>

#include "engine/engine.h"
#include "engine/camera/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace game {

class CoinsManager : public eng::Component {
 public:
  ENG_COMPONENT(CoinsManager)

  // The published wallet: the first live one.
  static inline eng::ClassWide<eng::Ref<CoinsManager>> instance;
  [[nodiscard]] static CoinsManager* Instance() { return instance.get().get(); }

  eng::Ref<eng::Text> coinUIText;            // gameplay screen
  eng::Ref<eng::Text> coinUITextHome;        // home screen
  eng::Ref<eng::Text> coinCompleteTextHome;  // level-complete screen (optional)
  eng::Ref<eng::GameObject> animatedCoinPrefab;
  eng::Ref<eng::Transform> target;           // the counter the icons fly to
  eng::Ref<eng::UIRect> canvasRect;          // its size converts viewport points to overlay points
  eng::Ref<eng::UIRect> cashContainer;       // parent of the pooled icons
  eng::Ref<eng::Camera> mainCam;
  eng::Ref<eng::GameObject> skull;           // its "Rotate" tween plays on every gain
  int maxCoins = 0;
  float minAnimDuration = 0.5f;
  float maxAnimDuration = 1.0f;
  eng::Ease easeType = eng::Ease::OutQuad;
  float spread = 0;
  // Pending end-of-level bonus, written and paid by the bonus chooser.
  int CollectionValue = 0;
  eng::Vec3 targetPosition{};
  int activeRaceSceneIndex = -1;
  int _c = 0;
  // Test wallet: grants 5000 coins on every creation.
  bool isTesting = false;

  [[nodiscard]] int Coins() const;
  void Coins(int value) const;  // stores only; texts are not refreshed

  void AddCoins(int amount);
  void DecCoins(int amount);  // no check: callers test CanDoTransaction first
  [[nodiscard]] bool CanDoTransaction(int amount) const;
  void AddCoinOnGamePlay();

  // Flies `amount` icons from a point in overlay coordinates; the balance is not changed.
  void AddCoins(eng::Vec3 collectedCoinPosition, int amount);
  void Animate(eng::Vec3 collectedCoinPosition, int amount);

  // A world point in overlay coordinates, relative to the overlay's centre. A missing camera or
  // rectangle answers the centre.
  [[nodiscard]] static eng::Vec2 WordPointToCanvasPoint(const eng::Camera* camera, eng::Vec3 worldPoint,
                                                        const eng::UIRect* canvasRect);

  void PrepareCoins();

  // Idle icons in the pool.
  [[nodiscard]] int idleCoins() const { return queued_; }

  void awake() override;

 private:
  void WriteBalance(eng::Text* text) const;
  void RefreshAllTexts() const;
  void Enqueue(eng::GameObject* coin);
  eng::GameObject* Dequeue();

  // coinsQueue: the idle icons, a ring over storage sized once by PrepareCoins.
  std::vector<eng::Ref<eng::GameObject>> coinsQueue;
  int head_ = 0;
  int queued_ = 0;
};

}  // namespace game
