#pragma once
// Class-wide access to the saved values that belong to no single manager. The keys come from
// game/flow/pref_keys.h.
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "game/flow/pref_keys.h"

namespace game {

class PlayerPrefManager : public eng::Component {
 public:
  ENG_COMPONENT(PlayerPrefManager)

  // The name of the active scene.
  [[nodiscard]] static std::string GetSceneName();
  // The stored stage index of that scene.
  [[nodiscard]] static int GetLevelNumber(std::string_view sceneName);
  // Adds 1 to the stored stage index of that scene.
  static void SetLevelNumber(std::string_view sceneName);

  // "Coin": the coin balance (the wallet's key).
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
