#pragma once
// Class-wide access to the saved values that belong to no single manager. The keys come from
// game/flow/pref_keys.h.
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "game/flow/pref_keys.h"

namespace game {

// The highest stage index a save may hold: far past any real progress, and low enough that the
// index, its level number (+1) and the next index never overflow.
inline constexpr int kMaxStageIndex = 1'000'000'000;

class PlayerPrefManager : public eng::Component {
 public:
  ENG_COMPONENT(PlayerPrefManager)

  // The name of the active scene.
  [[nodiscard]] static std::string GetSceneName();
  // The stored stage index of that scene, 0 to kMaxStageIndex (a saved value outside reads as the
  // nearest bound, reported by the store).
  [[nodiscard]] static int GetLevelNumber(std::string_view sceneName);
  // Adds 1 to the stored stage index of that scene (stopping at kMaxStageIndex).
  static void SetLevelNumber(std::string_view sceneName);

  // "Coin": the coin balance (the wallet's key), never negative (a saved value below 0 reads as 0).
  [[nodiscard]] static int Coins();
  static void Coins(int value);
  // "MergeLevel".
  [[nodiscard]] static int MergeInsect();
  static void MergeInsect(int value);
  // "OpenWorldInsectSpawnPos".
  [[nodiscard]] static int OpenWorldInsectSpawnPosition();
  static void OpenWorldInsectSpawnPosition(int value);
  // "FoodCapacity".
  [[nodiscard]] static int FoodCapacity();
  static void FoodCapacity(int value);
};

}  // namespace game
