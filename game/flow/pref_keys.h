#pragma once
// Every key of the preferences store, written once. Code that reads or writes saved progress
// names its key through this header and never spells the text itself.
//
// Kinds: integers read 0 when absent unless noted; floats read 0.0; booleans are the integers 1
// and 0 (see Pellucor::Prefs::ExtendedPrefs). Composed keys are plain concatenations without
// separators; "scene" is the name of the active scene, so each scene keeps its own progress.
#include <string>
#include <string_view>

namespace game {

// Scene names that take part in composed keys and scene tests.
namespace SceneNames {
inline constexpr std::string_view InsectScene = "InsectScene";
inline constexpr std::string_view LizardScene = "LizardScene";
}  // namespace SceneNames

namespace PrefKeys {

// --- level and character progress ------------------------------------------------------------

// integer: index of the current stage of that scene, from 0. The key is the scene name itself.
[[nodiscard]] inline std::string SceneLevel(std::string_view sceneName) { return std::string(sceneName); }
// integer: the character's evolution count (1-based) in that scene.
[[nodiscard]] inline std::string LevelOfChara(std::string_view sceneName) {
  return std::string("LevelOfChara").append(sceneName);
}
// float: the character's path speed in that scene.
[[nodiscard]] inline std::string Speed(std::string_view sceneName) { return std::string("Speed").append(sceneName); }
// integer: speed upgrade level in that scene; 0 = not yet initialised.
[[nodiscard]] inline std::string SpeedLevel(std::string_view sceneName) {
  return std::string("SpeedLevel").append(sceneName);
}
// integer: the evolution count reached in "InsectScene" (read by the race scene). The same key
// as LevelOfChara(SceneNames::InsectScene).
inline constexpr std::string_view LevelOfCharaInsectScene = "LevelOfCharaInsectScene";
// integer: index of the current planet of the progression panel.
inline constexpr std::string_view Planet1 = "Planet1";
// integer: torch step within the current planet.
inline constexpr std::string_view torchProgress = "torchProgress";

// --- economy and store -----------------------------------------------------------------------

inline constexpr std::string_view Coin = "Coin";                        // integer: coin balance
inline constexpr std::string_view CashStartTime1 = "CashStartTime1";    // boolean: start grant paid
inline constexpr std::string_view StartGame1 = "StartGame1";            // integer: upgrade data initialised
inline constexpr std::string_view UpgradeFactorOfCharacternew = "UpgradeFactorOfCharacternew";  // integer
inline constexpr std::string_view UpgardeCount = "UpgardeCount";        // integer: upgrades since last price step
inline constexpr std::string_view UpgardePrice = "UpgardePrice";        // integer: character upgrade price
inline constexpr std::string_view GameStart = "GameStart";              // integer: gallery data initialised
inline constexpr std::string_view PurchesCash = "PurchesCash";          // integer: gallery cash grant
inline constexpr std::string_view TotalSpecialItemUnlock = "TotalSpecialItemUnlock";  // integer
inline constexpr std::string_view SpecialItemId = "SpecialItemId";      // integer: equipped special item, 0 = none
inline constexpr std::string_view SpecialItemUnlock = "SpecialItemUnlock";  // integer: 1 while equipped this run
inline constexpr std::string_view GallaryIndecator = "GallaryIndecator";    // integer: gallery hint shown
// integer: 1 = the gallery item is unlocked. The key is the name of the item's scene object.
[[nodiscard]] inline std::string GalleryItem(std::string_view itemObjectName) { return std::string(itemObjectName); }

// --- flow, tutorials and settings ------------------------------------------------------------

inline constexpr std::string_view FirstTime = "FirstTime";        // integer: upgrade hint hand shown
inline constexpr std::string_view LevelCounter = "LevelCounter";  // integer: open-world ends since last offer
inline constexpr std::string_view BanerCount = "BanerCount";      // integer: banner counter
inline constexpr std::string_view CutScene = "CutScene";          // integer: cut-scene counter
inline constexpr std::string_view firstInstall = "firstInstall";  // integer: settings initialised
inline constexpr std::string_view Vibrate = "Vibrate";            // integer: 1 = vibration on
inline constexpr std::string_view SFX = "SFX";                    // integer: 1 = sound effects on
inline constexpr std::string_view Tutorial = "Tutorial";          // boolean: upgrade panels shown
inline constexpr std::string_view Id = "Id";                      // integer: next tutorial prompt
inline constexpr std::string_view OpenWorldJoyStickTutorial = "OpenWorldJoyStickTutorial";  // integer
// integer: app-open advertisements armed. Written through to storage at once.
inline constexpr std::string_view AppOpenState = "AppOpenState";

// --- open world, race and level encounters ---------------------------------------------------

// integer: 1 = the open-world insect with that index was caught. Written through at once.
// The index is plain decimal without leading zeros.
[[nodiscard]] inline std::string InsectSelected(int index) {
  return std::string("Insect_").append(std::to_string(index)).append("_Selected");
}
// integer: next open-world target whose arrow shows; when absent the component keeps its value.
inline constexpr std::string_view CurrentHudIndex = "CurrentHudIndex";
inline constexpr std::string_view CurrentRaceLevel = "_CurrentRaceLevel";  // integer: race level index
inline constexpr std::string_view CurrentBottle = "CurrentBottle";        // integer: never written
inline constexpr std::string_view SkullCOunt = "SkullCOunt";              // integer: skulls since last paid one
inline constexpr std::string_view boolOfEnd = "boolOfEnd";                // integer: first boss victory recorded
inline constexpr std::string_view OneTime = "OneTime";                    // integer: show new-insect panel once
inline constexpr std::string_view UpdateEndPoint = "UpdateEndPoint";      // integer

// --- PlayerPrefManager's own -----------------------------------------------------------------

inline constexpr std::string_view MergeLevel = "MergeLevel";                            // integer
inline constexpr std::string_view OpenWorldInsectSpawnPos = "OpenWorldInsectSpawnPos";  // integer
inline constexpr std::string_view FoodCapacity = "FoodCapacity";                        // integer

}  // namespace PrefKeys
}  // namespace game
