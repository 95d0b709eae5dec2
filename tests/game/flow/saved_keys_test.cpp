#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/flow/extended_prefs.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"

namespace game {
namespace {

using Pellucor::Prefs::ExtendedPrefs;

class SavedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::engine().reset(); }
  void TearDown() override { eng::engine().reset(); }
};

TEST_F(SavedKeysTest, ABooleanIsTrueOnlyForAStoredOne) {
  struct Case {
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
    eng::Prefs::deleteAll();
    if (c.stored) eng::Prefs::setInt(PrefKeys::Tutorial, c.value);
    EXPECT_EQ(ExtendedPrefs::GetBool(PrefKeys::Tutorial, c.defaultValue), c.reads);
    if (!c.defaultValue) {
      EXPECT_EQ(ExtendedPrefs::GetBool(PrefKeys::Tutorial), c.reads);
    }
  }
}

TEST_F(SavedKeysTest, ABooleanIsWrittenAsOneOrZero) {
  ExtendedPrefs::SetBool(PrefKeys::CashStartTime1, true);
  EXPECT_EQ(eng::Prefs::getInt("CashStartTime1", -1), 1);
  ExtendedPrefs::SetBool(PrefKeys::CashStartTime1, false);
  EXPECT_EQ(eng::Prefs::getInt("CashStartTime1", -1), 0);
}

TEST_F(SavedKeysTest, ComposedKeysAreConcatenatedWithoutSeparators) {
  EXPECT_EQ(PrefKeys::LevelOfChara(SceneNames::InsectScene), PrefKeys::LevelOfCharaInsectScene);
  EXPECT_EQ(PrefKeys::LevelOfChara("LizardScene"), "LevelOfCharaLizardScene");
  EXPECT_EQ(PrefKeys::Speed("InsectScene"), "SpeedInsectScene");
  EXPECT_EQ(PrefKeys::SpeedLevel("InsectScene"), "SpeedLevelInsectScene");
  EXPECT_EQ(PrefKeys::InsectSelected(3), "Insect_3_Selected");
  EXPECT_EQ(PrefKeys::InsectSelected(12), "Insect_12_Selected");
  EXPECT_EQ(PrefKeys::SceneLevel("InsectScene"), "InsectScene");
}

TEST_F(SavedKeysTest, EachSceneKeepsItsOwnLevelIndex) {
  PlayerPrefManager::SetLevelNumber(SceneNames::LizardScene);
  PlayerPrefManager::SetLevelNumber(SceneNames::LizardScene);
  PlayerPrefManager::SetLevelNumber(SceneNames::InsectScene);
  EXPECT_EQ(PlayerPrefManager::GetLevelNumber(SceneNames::LizardScene), 2);
  EXPECT_EQ(PlayerPrefManager::GetLevelNumber(SceneNames::InsectScene), 1);
  EXPECT_EQ(eng::Prefs::getInt("LizardScene"), 2);
}

TEST_F(SavedKeysTest, TheSceneNameIsTheActiveScenes) {
  eng::SceneManager::registerScene(1, "InsectScene", [] {});
  eng::SceneManager::registerScene(2, "LizardScene", [] {});
  eng::SceneManager::loadSceneNow(2);
  EXPECT_EQ(PlayerPrefManager::GetSceneName(), "LizardScene");
}

TEST_F(SavedKeysTest, TheManagersValuesUseTheirOwnKeys) {
  PlayerPrefManager::Coins(40);
  PlayerPrefManager::MergeInsect(3);
  PlayerPrefManager::OpenWorldInsectSpawnPosition(7);
  PlayerPrefManager::FoodCapacity(9);
  EXPECT_EQ(eng::Prefs::getInt("Coin"), 40);
  EXPECT_EQ(eng::Prefs::getInt("MergeLevel"), 3);
  EXPECT_EQ(eng::Prefs::getInt("OpenWorldInsectSpawnPos"), 7);
  EXPECT_EQ(eng::Prefs::getInt("FoodCapacity"), 9);
  EXPECT_EQ(PlayerPrefManager::Coins(), 40);
}

}  // namespace
}  // namespace game
