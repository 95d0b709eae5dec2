#pragma once
// The session's player between levels: it shops on the home screen as its policy says, revives
// a failed run through a rewarded video, presses the level-end panels' buttons and waits for
// the scene that they load. Like the autopilot it only presses buttons a person could see; it
// reports what it did and what the game answered (purchases with their prices, advertisements
// and their outcomes, the torch, the offers, the level-end choice and the scene loads).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "drivers/simulated_ads.h"
#include "engine/engine.h"
#include "game/flow/game_state.h"
#include "game/flow/scene_load.h"

namespace drivers::sim {

enum class SpendPolicy { None, Upgrades, Gallery, Both };
[[nodiscard]] std::string_view spendPolicyName(SpendPolicy policy);
[[nodiscard]] std::optional<SpendPolicy> parseSpendPolicy(std::string_view text);

struct LoopOptions {
  SpendPolicy spend = SpendPolicy::None;
  AdsPolicy ads = AdsPolicy::Earn;
  bool revive = false;  // revive once per failed level through a rewarded video
  // No more evolution is bought from this count on: a bigger insect could not end the stages'
  // staircases (it outgrows their top step during the run).
  int evolutionCeiling = 1 << 30;
};

class LoopPlayer {
 public:
  using Frame = std::function<void()>;
  using Say = std::function<void(const std::string&)>;

  LoopPlayer(LoopOptions options, Frame frame, Say say);
  ~LoopPlayer();
  LoopPlayer(const LoopPlayer&) = delete;
  LoopPlayer& operator=(const LoopPlayer&) = delete;

  // Listens to the game's announcements; after the engine has been reset for the session.
  void attach();
  void detach();
  // A new stage is on the home screen.
  void beginStage();
  // Buys on the home screen what the policy asks for and the coins allow.
  void shop();
  // On a failed run: presses revive when the policy allows it once more in this stage. True
  // when the run goes on.
  bool tryRevive();
  // After the end of a stage: presses the buttons of the end panels until a scene load starts.
  bool goOn(game::GameState end, std::string& error);
  // Waits for the scene that the buttons loaded (the main scene again, or the race).
  bool awaitNextScene(const std::string& mainScene, std::string& error);
  // Waits for `scene` to be loaded again (after the race).
  bool awaitScene(const std::string& scene, std::string& error);
  // Reports the advertisement calls and reward messages since the last look (every frame).
  void afterFrame();

  [[nodiscard]] int purchases() const { return purchases_; }
  // Advertisements the host was asked to show since attach().
  [[nodiscard]] int adverts() const { return adverts_; }

 private:
  template <class F>
  bool waitFor(F done, double seconds);
  bool press(const char* objectName);
  void buyCharacterUpgrade();
  void buySpeedUpgrade();
  void visitGallery();
  bool earnCoins(const char* adButton, const char* what);
  [[nodiscard]] bool bigEnough();
  void reportTorch();

  LoopOptions options_;
  Frame frame_;
  Say say_;
  size_t seenCalls_ = 0;
  bool revivedThisStage_ = false;
  int purchases_ = 0;
  int adverts_ = 0;
  eng::EventToken rewardToken_ = 0, choiceToken_ = 0;
};

}  // namespace drivers::sim
