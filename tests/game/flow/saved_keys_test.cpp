/*
 * Pins how saved values are named and encoded. Values are written through the game's helpers and
 * read back from raw prefs under literal key texts, or the other way round, so a helper that
 * changes its key or encoding fails even if it still agrees with itself. Fixed keys are compared
 * with their spelling one by one, and composed keys with worked examples.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/flow/extended_prefs.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "support/engine_test.h"

namespace game {
namespace {

using Pellucor::Prefs::ExtendedPrefs;

class SavedKeysTest : public EngineTest {
 protected:
};

// Only a stored 1 reads as true. Any other stored number is false even if the default is true; the
// default counts only when the key is absent.
TEST_F(SavedKeysTest, ABooleanIsTrueOnlyForAStoredOne) {
  struct Case {
    // Names the case in the failure trace.
    const char* name;
    bool stored;  // false: the key is absent
    int value;
    bool defaultValue;
    bool reads;
  };
  const std::vector<Case> cases = {
      {"absent, default false", false, 0, false, false}, {"absent, default true", false, 0, true, true},
      {"one", true, 1, false, true},                      {"zero", true, 0, true, false},
      {"two", true, 2, false, false},                     {"two with a true default", true, 2, true, false},
      {"minus one", true, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one key, so a value left by the case before would make an "absent" case read
    // as stored.
    eng::Prefs::deleteAll();
    if (c.stored) eng::Prefs::setInt(PrefKeys::Tutorial, c.value);
    EXPECT_EQ(ExtendedPrefs::GetBool(PrefKeys::Tutorial, c.defaultValue), c.reads);
    // The call without a default has to act like a default of false, so it can be compared only in
    // those cases.
    if (!c.defaultValue) {
      EXPECT_EQ(ExtendedPrefs::GetBool(PrefKeys::Tutorial), c.reads);
    }
  }
}

TEST_F(SavedKeysTest, ABooleanIsWrittenAsOneOrZero) {
  ExtendedPrefs::SetBool(PrefKeys::CashStartTime1, true);
  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(eng::Prefs::getInt("CashStartTime1", -1), 1);
  ExtendedPrefs::SetBool(PrefKeys::CashStartTime1, false);
  EXPECT_EQ(eng::Prefs::getInt("CashStartTime1", -1), 0);
}

// The key texts are what installed games already hold: a changed letter loses that progress.
TEST_F(SavedKeysTest, EveryFixedKeyHasItsSavedSpelling) {
  struct Case {
    std::string_view key;
    const char* text;
  };
  // CurrentRaceLevel is the one constant here whose text differs from its name: it is saved with a
  // leading underscore. The odd spellings in the other texts have to stay as they are.
  const std::vector<Case> cases = {
      {PrefKeys::LevelOfCharaInsectScene, "LevelOfCharaInsectScene"},
      {PrefKeys::Planet1, "Planet1"},
      {PrefKeys::torchProgress, "torchProgress"},
      {PrefKeys::Coin, "Coin"},
      {PrefKeys::CashStartTime1, "CashStartTime1"},
      {PrefKeys::StartGame1, "StartGame1"},
      {PrefKeys::UpgradeFactorOfCharacternew, "UpgradeFactorOfCharacternew"},
      {PrefKeys::UpgardeCount, "UpgardeCount"},
      {PrefKeys::UpgardePrice, "UpgardePrice"},
      {PrefKeys::GameStart, "GameStart"},
      {PrefKeys::PurchesCash, "PurchesCash"},
      {PrefKeys::TotalSpecialItemUnlock, "TotalSpecialItemUnlock"},
      {PrefKeys::SpecialItemId, "SpecialItemId"},
      {PrefKeys::SpecialItemUnlock, "SpecialItemUnlock"},
      {PrefKeys::GallaryIndecator, "GallaryIndecator"},
      {PrefKeys::FirstTime, "FirstTime"},
      {PrefKeys::LevelCounter, "LevelCounter"},
      {PrefKeys::BanerCount, "BanerCount"},
      {PrefKeys::CutScene, "CutScene"},
      {PrefKeys::firstInstall, "firstInstall"},
      {PrefKeys::Vibrate, "Vibrate"},
      {PrefKeys::SFX, "SFX"},
      {PrefKeys::Tutorial, "Tutorial"},
      {PrefKeys::Id, "Id"},
      {PrefKeys::OpenWorldJoyStickTutorial, "OpenWorldJoyStickTutorial"},
      {PrefKeys::AppOpenState, "AppOpenState"},
      {PrefKeys::CurrentHudIndex, "CurrentHudIndex"},
      {PrefKeys::CurrentRaceLevel, "_CurrentRaceLevel"},
      {PrefKeys::CurrentBottle, "CurrentBottle"},
      {PrefKeys::SkullCOunt, "SkullCOunt"},
      {PrefKeys::boolOfEnd, "boolOfEnd"},
      {PrefKeys::OneTime, "OneTime"},
      {PrefKeys::UpdateEndPoint, "UpdateEndPoint"},
      {PrefKeys::MergeLevel, "MergeLevel"},
      {PrefKeys::OpenWorldInsectSpawnPos, "OpenWorldInsectSpawnPos"},
      {PrefKeys::FoodCapacity, "FoodCapacity"},
  };
  // A string_view compares its characters with the text, not the two addresses.
  for (const Case& c : cases) EXPECT_EQ(c.key, c.text);
}

TEST_F(SavedKeysTest, ComposedKeysAreConcatenatedWithoutSeparators) {
  // The composed key and the fixed constant must be the same text, since both reach the same saved
  // value.
  EXPECT_EQ(PrefKeys::LevelOfChara(SceneNames::InsectScene), PrefKeys::LevelOfCharaInsectScene);
  EXPECT_EQ(PrefKeys::LevelOfChara("LizardScene"), "LevelOfCharaLizardScene");
  EXPECT_EQ(PrefKeys::Speed("InsectScene"), "SpeedInsectScene");
  EXPECT_EQ(PrefKeys::SpeedLevel("InsectScene"), "SpeedLevelInsectScene");
  // This key does have underscores around its number, and the number isn't padded: 3 gives
  // "Insect_3_Selected" and 12 gives "Insect_12_Selected".
  EXPECT_EQ(PrefKeys::InsectSelected(3), "Insect_3_Selected");
  EXPECT_EQ(PrefKeys::InsectSelected(12), "Insect_12_Selected");
  // The key is the bare scene name. A gallery item is likewise saved under its bare name, so these
  // names share one space with the fixed keys.
  EXPECT_EQ(PrefKeys::SceneLevel("InsectScene"), "InsectScene");
  EXPECT_EQ(PrefKeys::GalleryItem("Mantis"), "Mantis");
}

TEST_F(SavedKeysTest, EachSceneKeepsItsOwnLevelIndex) {
  // SetLevelNumber() takes no number: each call adds one to the scene's index, so two calls leave
  // 2.
  PlayerPrefManager::SetLevelNumber(SceneNames::LizardScene);
  PlayerPrefManager::SetLevelNumber(SceneNames::LizardScene);
  PlayerPrefManager::SetLevelNumber(SceneNames::InsectScene);
  EXPECT_EQ(PlayerPrefManager::GetLevelNumber(SceneNames::LizardScene), 2);
  EXPECT_EQ(PlayerPrefManager::GetLevelNumber(SceneNames::InsectScene), 1);
  // Reads the raw key to show that the index is stored under the scene name alone.
  EXPECT_EQ(eng::Prefs::getInt("LizardScene"), 2);
}

TEST_F(SavedKeysTest, TheSceneNameIsTheActiveScenes) {
  // Empty builders are enough, as only the registered names matter. Loading the second scene rules
  // out an answer that is always the first.
  eng::SceneManager::registerScene(1, "InsectScene", [] {});
  eng::SceneManager::registerScene(2, "LizardScene", [] {});
  eng::SceneManager::loadSceneNow(2);
  EXPECT_EQ(PlayerPrefManager::GetSceneName(), "LizardScene");
}

TEST_F(SavedKeysTest, TheManagersValuesUseTheirOwnKeys) {
  // Called with an argument these functions write, and Coins() without one reads.
  PlayerPrefManager::Coins(40);
  PlayerPrefManager::MergeInsect(3);
  PlayerPrefManager::OpenWorldInsectSpawnPosition(7);
  PlayerPrefManager::FoodCapacity(9);
  // The four values differ, so two functions that swapped keys would be noticed.
  EXPECT_EQ(eng::Prefs::getInt("Coin"), 40);
  EXPECT_EQ(eng::Prefs::getInt("MergeLevel"), 3);
  EXPECT_EQ(eng::Prefs::getInt("OpenWorldInsectSpawnPos"), 7);
  EXPECT_EQ(eng::Prefs::getInt("FoodCapacity"), 9);
  EXPECT_EQ(PlayerPrefManager::Coins(), 40);
}

}  // namespace
}  // namespace game
